#pragma once
// Shared by the capital gains window tests: a session whose program folder is a scratch
// copy of the shipped data (so that a window that wrongly wrote the shipped CPI table
// would be caught, and the source tree never touched), a scratch work folder and user
// data folder, and the register of the run.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "../div7a/div7atestkit.h"
#include "cgt/cgtregistercalculator.h"
#include "cgt/cpitable.h"

namespace kaltor {

// The CPI table as shipped, in the source tree.
inline QByteArray ShippedCpiFile() { return ReadBytes(KALTOR_SOURCE_DIR "/data/VUCON.DAT"); }

struct CgtTestSession : Div7aTestSession {
    CgtRegisterCase& reg = context.cases.Get<CgtRegisterCase>();

    explicit CgtTestSession(const char* sessionDate = "15/08/2010") : Div7aTestSession(sessionDate) {
        QDir(scratch.path()).mkpath(QStringLiteral("program"));
        session.programDirectory = Path("program") + "/";
        const QByteArray shipped = ShippedCpiFile();
        if (shipped.isEmpty()) qFatal("the shipped CPI table data/VUCON.DAT cannot be read");
        WriteBytes(ProgramCpiFile(), shipped);
    }
    std::string ProgramCpiFile() const { return session.programDirectory + kCpiFileName; }
    std::string UserCpiFile() const { return session.userDataDirectory + kCpiFileName; }
};

// A parcel as the grid would hold it after typing.
inline ParcelRow Parcel(const char* code, const char* description, const char* bought = "", const char* sold = "",
                        double cost = 0, double salePrice = 0) {
    const DateSettings dates = DateSettingsFor('d');
    ParcelRow row;
    row.code = code;
    row.description = description;
    row.purchaseDate = ParcelDateOfText(bought, dates);
    row.saleDate = ParcelDateOfText(sold, dates);
    row.cost = cost;
    row.salePrice = salePrice;
    return row;
}

}  // namespace kaltor
