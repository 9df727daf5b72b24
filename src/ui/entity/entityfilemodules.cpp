/*
 * Builds the two EntityFileModule descriptions: fixed captions and list font settings, plus
 * lambdas that adapt each module's own list, store, retrieve and delete calls to the shared
 * EntityFileResult shape. The lambdas capture the AppContext by reference, and the capital gains
 * ones also capture the register, so both must outlive the module. A successful store or retrieve
 * copies the client name into CurrentEntityFile, and the windows then fill in the file name and
 * code.
 */
#include "entityfilemodules.h"

#include "base/appcontext.h"
#include "cgt/registerfile.h"
#include "cgt/registerlist.h"
#include "div7a/d7mfile.h"

namespace kaltor {

namespace {

EntityFileResult Done() { return {EntityFileStatus::Done, std::nullopt}; }
EntityFileResult Failed(FileProblem problem) { return {EntityFileStatus::Failed, std::move(problem)}; }

// Maps a D7M outcome onto the shared status. Only Failed keeps the problem, so a problem reported
// alongside Done or NotFound is dropped.
EntityFileResult ResultOf(D7mOutcome outcome, std::optional<FileProblem> problem) {
    switch (outcome) {
    case D7mOutcome::Done: return Done();
    case D7mOutcome::NotFound: return {EntityFileStatus::NotFound, std::nullopt};
    case D7mOutcome::Failed: break;
    }
    return {EntityFileStatus::Failed, std::move(problem)};
}

}  // namespace

EntityFileModule Div7aFileModule(AppContext& context) {
    EntityFileModule module;
    module.extension = kD7mExtension;
    module.storeObjectName = QStringLiteral("frm7datsav");
    module.storeFrame = QStringLiteral("Select File");
    module.storesWithoutAsking = true;
    module.accessObjectName = QStringLiteral("frm7datacc");
    module.retrieveCaption = QStringLiteral("Retrieve Data File");
    module.deleteCaption = QStringLiteral("Delete Data File");
    module.listFrame = QStringLiteral("Select Entity from &List Below");
    module.directoryFrame = QStringLiteral("&Directories");
    module.driveFrame = QStringLiteral("Disk &Address");
    module.listHeading = QString::fromLatin1(kD7mListHeading);
    module.list = [](const std::filesystem::path& folder) {
        const D7mEntityList entities = ListD7mEntities(folder);
        EntityListing listing;
        for (const D7mEntity& entity : entities.entities)
            listing.lines.push_back({entity.code, D7mEntityListLine(entity)});
        // A listing problem travels with whatever lines were read, so the window can show them
        // before telling it.
        listing.problem = entities.problem;
        return listing;
    };
    module.store = [&context](const std::filesystem::path& folder, const std::string& code) {
        const Div7aCase& entity = context.cases.Get<Div7aCase>();
        const D7mStore store = StoreD7mFile(folder, code, entity, context.session.dates);
        // Only a finished write updates the current file's client name. A failed one leaves it
        // naming the earlier file.
        if (store.outcome == D7mOutcome::Done) context.cases.Get<CurrentEntityFile>().clientName = entity.clientName;
        return ResultOf(store.outcome, store.problem);
    };
    module.retrieve = [&context](const std::filesystem::path& folder, const std::string& code) {
        Div7aCase& entity = context.cases.Get<Div7aCase>();
        // The read gets the case as it stands (the window's defaults) and returns the read case
        // separately. The live case is replaced only on Done, so a missing or unreadable file
        // leaves it untouched.
        D7mRetrieve read = RetrieveD7mFile(folder, code, context.session.dates, entity);
        if (read.outcome == D7mOutcome::Done) {
            entity = std::move(read.entity);
            context.cases.Get<CurrentEntityFile>().clientName = entity.clientName;
        }
        return ResultOf(read.outcome, read.problem);
    };
    module.remove = [](const std::filesystem::path& folder, const std::string& code) {
        const D7mDelete removed = DeleteD7mFile(folder, code);
        return ResultOf(removed.outcome, removed.problem);
    };
    module.caseClient = [&context] { return context.cases.Get<Div7aCase>().clientName; };
    module.fileClient = [&context](const std::filesystem::path& folder,
                                   const std::string& code) -> std::optional<std::string> {
        // Reads the whole file into a fresh default case just to learn its client name. Any
        // outcome but Done gives nothing, which MayReplaceEntityFile reports as a name that cannot
        // be read.
        const D7mRetrieve read = RetrieveD7mFile(folder, code, context.session.dates, Div7aCase{});
        if (read.outcome != D7mOutcome::Done) return std::nullopt;
        return read.entity.clientName;
    };
    return module;
}

EntityFileModule CgtFileModule(AppContext& context, CgtRegister& reg) {
    EntityFileModule module;
    module.extension = kRegisterFileExtension;
    module.storeObjectName = QStringLiteral("frmdatsav");
    module.storeFrame = QStringLiteral("Select Data File");
    module.accessObjectName = QStringLiteral("frmdatacc");
    module.retrieveCaption = QStringLiteral("Select Data File to Process");
    module.deleteCaption = QStringLiteral("Delete Data File");
    module.listFrame = QStringLiteral("Select from &List Below");
    module.directoryFrame = QStringLiteral("&Directory");
    module.driveFrame = QStringLiteral("D&rive");
    module.listHeading = QString::fromLatin1(kRegisterListHeading);
    // Capital gains lists use 9-point bold in the fixed font and show the password box.
    module.listPointSize = 9;
    module.boldList = true;
    module.passwordBox = true;
    module.list = [](const std::filesystem::path& folder) {
        const RegisterEntityList entities = ListRegisterEntities(folder);
        EntityListing listing;
        for (const RegisterEntity& entity : entities.entities)
            listing.lines.push_back({entity.code, RegisterEntityListLine(entity)});
        listing.problem = entities.problem;
        return listing;
    };
    module.store = [&context, &reg](const std::filesystem::path& folder, const std::string& code) {
        const EntityPath path = ResolveEntityFile(folder, code, kRegisterFileExtension);
        // A path problem has no error number of its own, so it is reported as number 0 with its
        // text.
        if (!path.Ok()) return Failed({0, path.problem});
        const CgtFileStatus status = SaveRegister(reg, path.path, context.session.dates);
        if (!status.Ok()) return Failed({status.errorNumber, status.message});
        context.cases.Get<CurrentEntityFile>().clientName = reg.clientName;
        return Done();
    };
    module.retrieve = [&context, &reg](const std::filesystem::path& folder, const std::string& code) {
        // A code with no file is caught here, before any load, so NotFound carries no problem and
        // `reg` is not touched.
        const auto path = FindEntityFile(folder, code, kRegisterFileExtension);
        if (!path) return EntityFileResult{EntityFileStatus::NotFound, std::nullopt};
        const CgtFileStatus status = LoadRegister(*path, context.session.dates, reg);
        if (!status.Ok()) return Failed({status.errorNumber, status.message});
        context.cases.Get<CurrentEntityFile>().clientName = reg.clientName;
        return Done();
    };
    module.remove = [](const std::filesystem::path& folder, const std::string& code) {
        const EntityFileDelete removed = DeleteEntityFile(folder, code, kRegisterFileExtension);
        // The shared delete already returns an EntityFileStatus, so its result passes through as
        // is.
        return EntityFileResult{removed.status, removed.problem};
    };
    module.caseClient = [&reg] { return reg.clientName; };
    module.fileClient = [](const std::filesystem::path& folder, const std::string& code) -> std::optional<std::string> {
        const auto path = FindEntityFile(folder, code, kRegisterFileExtension);
        RegisterHeader header;
        // Only the header is loaded to get the client name. A missing file or a failed header read
        // gives nothing.
        if (!path || !LoadRegisterHeader(*path, header).Ok()) return std::nullopt;
        return header.clientName;
    };
    return module;
}

}  // namespace kaltor
