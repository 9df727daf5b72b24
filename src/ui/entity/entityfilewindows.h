#pragma once
// Opening the entity file windows, for the File menus of the Division 7A window (frmdiv7)
// and the capital gains main window (frmcgtmain). Each window is modal; each sets the
// busy pointer back itself and tells its own failures. A file stored or retrieved in
// either module becomes the current file of both (CurrentEntityFile in the run's cases).
#include <optional>

#include "entityfilemodule.h"

class QWidget;

namespace kaltor {

struct AppContext;
struct CgtRegister;

// frm7datsav: "&Save File" (withoutAsking: stored at once under the current file's code,
// the window shown only when there is none) and "Sa&ve As". True when the case was stored.
bool OpenDiv7aStoreWindow(AppContext& context, QWidget* parent, bool withoutAsking);
// frm7datacc, "Retrieve Data File" or "Delete Data File". Retrieve reads into the run's
// Div7aCase as it stands (apply the defaults first); true when a case was retrieved.
bool OpenDiv7aFileWindow(AppContext& context, QWidget* parent, EntityFileMode mode);

// frmdatsav ("Save As"): `reg` under a typed code, the current file's code filled in. `own`
// is the file the register was read from or stored to, which is replaced without asking;
// another client's file is replaced only after a question. Where it was stored, if it was.
std::optional<EntityFileRef> OpenCgtStoreWindow(AppContext& context, CgtRegister& reg, QWidget* parent,
                                                const std::optional<EntityFileRef>& own = std::nullopt);
// "&Save": `reg` written to `own` without a window; with no file of its own (never stored
// or retrieved), frmdatsav as above. Where it was stored, if it was.
std::optional<EntityFileRef> SaveCgtRegister(AppContext& context, CgtRegister& reg, QWidget* parent,
                                             const std::optional<EntityFileRef>& own);
// frmdatacc, "Select Data File to Process" or "Delete Data File". Retrieve replaces `reg`
// only when a register file was read (where from is returned then): refresh the main
// window's client name, other details, year end and entity type from it. Cancel leaves
// `reg` as it was.
std::optional<EntityFileRef> OpenCgtFileWindow(AppContext& context, CgtRegister& reg, QWidget* parent,
                                               EntityFileMode mode);

}  // namespace kaltor
