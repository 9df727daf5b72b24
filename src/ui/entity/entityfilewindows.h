#pragma once
// Opening the entity file windows, for the File menus of the Division 7A window (frmdiv7)
// and the capital gains main window (frmcgtmain). Each window is modal; each sets the
// busy pointer back itself and tells its own failures. A file stored or retrieved in
// either module becomes the current file of both (CurrentEntityFile in the run's cases).
#include <filesystem>
#include <optional>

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
// the window shown only when there is none, or when the user would not replace another
// client's file of that code) and "Sa&ve As".
EntityStoreOutcome OpenDiv7aStoreWindow(AppContext& context, QWidget* parent, bool withoutAsking);
// frm7datacc, "Retrieve Data File" or "Delete Data File". Retrieve reads into the run's
// Div7aCase as it stands (apply the defaults first); true when a case was retrieved.
bool OpenDiv7aFileWindow(AppContext& context, QWidget* parent, EntityFileMode mode);

// frmdatsav ("Save As"): `reg` under a typed code, the current file's code filled in. `own`
// is the file the register was read from or stored to (none when empty): it is replaced
// without a question, another client's file only after one.
EntityStoreOutcome OpenCgtStoreWindow(AppContext& context, CgtRegister& reg, QWidget* parent,
                                      const std::filesystem::path& own = {});
// "&Save": `reg` written to `own` without a window; with no file of its own (never stored
// or retrieved), frmdatsav as above.
EntityStoreOutcome SaveCgtRegister(AppContext& context, CgtRegister& reg, QWidget* parent,
                                   const std::filesystem::path& own);
// frmdatacc, "Select Data File to Process" or "Delete Data File". Retrieve replaces `reg`
// only when a register file was read (the file is returned then): refresh the main
// window's client name, other details, year end and entity type from it. Cancel leaves
// `reg` as it was.
std::optional<std::filesystem::path> OpenCgtFileWindow(AppContext& context, CgtRegister& reg, QWidget* parent,
                                                       EntityFileMode mode);

}  // namespace kaltor
