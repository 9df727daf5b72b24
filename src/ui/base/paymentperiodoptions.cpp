/*
 * Builds the payment period radio buttons from a fixed table. Each button is registered in the
 * caller's QButtonGroup under its number of payments a year, so the group's checked id is the
 * frequency itself. Daily is kept out of the table so that it is only ever added last and only
 * when asked for.
 */
#include "paymentperiodoptions.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace kaltor {

namespace {

struct Frequency {
    const char* name;
    const char* caption;
    short perYear;
};

constexpr Frequency kFrequencies[] = {
    {"optWeekly", "&Weekly", 52}, {"optFortnite", "&Fortnightly", 26}, {"optBimth", "&Bi Monthly", 24},
    {"optMth", "&Monthly", 12},   {"optQtr", "&Quarterly", 4},         {"optHalfyr", "&Half Yearly", 2},
    {"optYear", "&Yearly", 1},
};
constexpr Frequency kDaily = {"optday", "&Daily", 365};

QRadioButton* MakeOption(QWidget* box, QButtonGroup* group, const Frequency& f) {
    auto* option = new QRadioButton(QString::fromLatin1(f.caption), box);
    option->setObjectName(QString::fromLatin1(f.name));
    // The ids 52, 26, 24, 12, 4, 2, 1 and 365 are all distinct, so no two buttons share an id in
    // the group.
    group->addButton(option, f.perYear);
    return option;
}

}  // namespace

std::vector<QRadioButton*> MakePaymentPeriodOptions(QWidget* box, QButtonGroup* group, bool withDaily) {
    std::vector<QRadioButton*> options;
    for (const Frequency& f : kFrequencies) options.push_back(MakeOption(box, group, f));
    if (withDaily) options.push_back(MakeOption(box, group, kDaily));
    return options;
}

}  // namespace kaltor
