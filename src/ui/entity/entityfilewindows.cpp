#include "entityfilewindows.h"

#include "entityfilemodules.h"
#include "frm7datacc.h"
#include "frm7datsav.h"
#include "frmdatacc.h"
#include "frmdatsav.h"
#include "shell/platform.h"

namespace kaltor {

bool OpenDiv7aStoreWindow(AppContext& context, QWidget* parent, bool withoutAsking) {
    frm7datsav window(context, parent);
    if (withoutAsking && window.StoreWithoutAsking()) return window.Stored();
    window.exec();
    return window.Stored();
}

bool OpenDiv7aFileWindow(AppContext& context, QWidget* parent, EntityFileMode mode) {
    frm7datacc window(context, mode, parent);
    window.exec();
    return window.Retrieved();
}

std::optional<EntityFileRef> OpenCgtStoreWindow(AppContext& context, CgtRegister& reg, QWidget* parent,
                                                const std::optional<EntityFileRef>& own) {
    frmdatsav window(context, reg, parent);
    window.SetOwnFile(own);
    window.exec();
    return window.StoredAs();
}

std::optional<EntityFileRef> SaveCgtRegister(AppContext& context, CgtRegister& reg, QWidget* parent,
                                             const std::optional<EntityFileRef>& own) {
    // The current file may be another client's (the last Division 7A file, say): only the
    // register's own file is written without a word.
    if (!own) return OpenCgtStoreWindow(context, reg, parent);
    if (!StoreEntityFile(context, CgtFileModule(context, reg), own->folder, own->code)) return std::nullopt;
    return own;
}

std::optional<EntityFileRef> OpenCgtFileWindow(AppContext& context, CgtRegister& reg, QWidget* parent,
                                               EntityFileMode mode) {
    frmdatacc window(context, reg, mode, parent);
    window.exec();
    return window.RetrievedFrom();
}

}  // namespace kaltor
