#pragma once
#include <QString>
#include <functional>
#include <map>

#include "appcontext.h"

class QWidget;

namespace kaltor {

// Which window each menu entry opens (by the entry's object name). The main menu
// enables only the entries found here; the program fills it in one place.
using WindowOpener = std::function<void(AppContext&, QWidget* parent)>;

class WindowCatalog {
public:
    void Add(const QString& menuEntry, WindowOpener opener) { openers_[menuEntry] = std::move(opener); }
    const WindowOpener* Find(const QString& menuEntry) const {
        auto it = openers_.find(menuEntry);
        return it == openers_.end() ? nullptr : &it->second;
    }

private:
    std::map<QString, WindowOpener> openers_;
};

}  // namespace kaltor
