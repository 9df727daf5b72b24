#pragma once
// Opening the entity file windows, for the File menus of the Division 7A window (frmdiv7)
// and the capital gains main window (frmcgtmain). Each window is modal; each sets the
// busy pointer back itself and tells its own failures. A file stored or retrieved in
// either module becomes the current file of both (CurrentEntityFile in the run's cases).
#include "entityfilemodule.h"

class QWidget;

namespace kaltor {

struct AppContext;
struct CgtRegister;

// What a store did: written to `path`, or failed (the window told why), or neither (cancelled).
struct EntityStoreOutcome {
    bool stored = false;
    bool failed = false;
    std::filesystem::path path;
};

// frm7datsav: "&Save File" (withoutAsking: stored at once under the current file's code,
// the window shown only when there is none) and "Sa&ve As".
EntityStoreOutcome OpenDiv7aStoreWindow(AppContext& context, QWidget* parent, bool withoutAsking);
// frm7datacc, "Retrieve Data File" or "Delete Data File". Retrieve reads into the run's
// Div7aCase as it stands (apply the defaults first); true when a case was retrieved.
bool OpenDiv7aFileWindow(AppContext& context, QWidget* parent, EntityFileMode mode);

// frmdatsav ("Save As"): `reg` under a typed code. True when it was stored.
bool OpenCgtStoreWindow(AppContext& context, CgtRegister& reg, QWidget* parent);
// "&Save": `reg` written under the current file's code without a window; frmdatsav only
// when there is no current file. True when it was stored.
bool SaveCgtRegister(AppContext& context, CgtRegister& reg, QWidget* parent);
// frmdatacc, "Select Data File to Process" or "Delete Data File". Retrieve replaces `reg`
// only when a register file was read (true then): refresh the main window's client name,
// other details, year end and entity type from it. Cancel leaves `reg` as it was.
bool OpenCgtFileWindow(AppContext& context, CgtRegister& reg, QWidget* parent, EntityFileMode mode);

}  // namespace kaltor
