/*
 * Each function builds its window on the stack and runs it modally. It then reads the window's
 * results after exec returns, before the window is destroyed.
 */
#include "entityfilewindows.h"

#include "entityfilemodules.h"
#include "entitystorewindow.h"
#include "frm7datacc.h"
#include "frm7datsav.h"
#include "frmdatacc.h"
#include "frmdatsav.h"
#include "shell/platform.h"

namespace kaltor {

EntityStoreOutcome OpenDiv7aStoreWindow(AppContext& context, QWidget* parent, bool withoutAsking) {
    frm7datsav window(context, parent);
    // With withoutAsking, the window is shown only when StoreWithoutAsking returns false. That
    // happens when there is no current code, the code is refused, or the user declines a
    // replacement.
    if (!withoutAsking || !window.StoreWithoutAsking()) window.exec();
    return {window.Stored(), window.Failed(), window.FilePath()};
}

bool OpenDiv7aFileWindow(AppContext& context, QWidget* parent, EntityFileMode mode) {
    frm7datacc window(context, mode, parent);
    window.exec();
    return window.Retrieved();
}

EntityStoreOutcome OpenCgtStoreWindow(AppContext& context, CgtRegister& reg, QWidget* parent,
                                      const std::filesystem::path& own) {
    frmdatsav window(context, reg, parent);
    window.SetOwnFile(own);
    window.exec();
    return {window.Stored(), window.Failed(), window.FilePath()};
}

EntityStoreOutcome SaveCgtRegister(AppContext& context, CgtRegister& reg, QWidget* parent,
                                   const std::filesystem::path& own) {
    // The current file may be another client's (the last Division 7A file, say): only the
    // register's own file is written without a word.
    if (own.empty()) return OpenCgtStoreWindow(context, reg, parent);
    // Writes straight into own's folder under the code taken from own's file name. This skips the
    // window and the replace question. `failed` is just the opposite of `stored`, and `path` is
    // own either way.
    const std::string code = EntityCodeOf(own.filename().string());
    const bool stored = StoreEntityFile(context, CgtFileModule(context, reg), own.parent_path().string(), code);
    return {stored, !stored, own};
}

std::optional<std::filesystem::path> OpenCgtFileWindow(AppContext& context, CgtRegister& reg, QWidget* parent,
                                                       EntityFileMode mode) {
    frmdatacc window(context, reg, mode, parent);
    window.exec();
    return window.RetrievedFrom();
}

}  // namespace kaltor
