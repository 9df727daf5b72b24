#pragma once
// The cases of the run: one record per calculator (a loan, a sinking fund, ...),
// kept for the whole run so that a window opened again finds its last case, as
// the file windows and reports do. The program and kaltor-cli each hold one next
// to the session. A record is made on first use; this header names none of them,
// so a change to one calculator's record rebuilds only the code that uses it.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace kaltor {

class CaseRecords {
public:
    template <class Case>
    Case& Get() {
        std::shared_ptr<void>& slot = records_[std::type_index(typeid(Case))];
        if (!slot) slot = std::make_shared<Case>();
        return *static_cast<Case*>(slot.get());
    }

    // Drops every record: the next Get starts each calculator afresh.
    void Clear() { records_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> records_;
};

}  // namespace kaltor
