#include "entityfilewindows.h"

#include "entityfilemodules.h"
#include "frm7datacc.h"
#include "frm7datsav.h"
#include "frmdatacc.h"
#include "frmdatsav.h"
#include "shell/platform.h"

namespace kaltor {

EntityStoreOutcome OpenDiv7aStoreWindow(AppContext& context, QWidget* parent, bool withoutAsking) {
    frm7datsav window(context, parent);
    if (!withoutAsking || !window.StoreWithoutAsking()) window.exec();
    return {window.Stored(), window.Failed(), window.FilePath()};
}

bool OpenDiv7aFileWindow(AppContext& context, QWidget* parent, EntityFileMode mode) {
    frm7datacc window(context, mode, parent);
    window.exec();
    return window.Retrieved();
}

bool OpenCgtStoreWindow(AppContext& context, CgtRegister& reg, QWidget* parent) {
    frmdatsav window(context, reg, parent);
    window.exec();
    return window.Stored();
}

bool SaveCgtRegister(AppContext& context, CgtRegister& reg, QWidget* parent) {
    // The capital gains module's own "&Save": the same store, pressed at once.
    EntityFileModule module = CgtFileModule(context, reg);
    module.storesWithoutAsking = true;
    EntityStoreWindow window(context, std::move(module), parent);
    if (window.StoreWithoutAsking()) return window.Stored();
    window.exec();
    return window.Stored();
}

bool OpenCgtFileWindow(AppContext& context, CgtRegister& reg, QWidget* parent, EntityFileMode mode) {
    frmdatacc window(context, reg, mode, parent);
    window.exec();
    return window.Retrieved();
}

}  // namespace kaltor
