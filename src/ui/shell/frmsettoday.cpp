/*
 * Lets the user change the session date. The field starts with the current session date. OK stores
 * the date only when IsValidDate accepts it under the session's date settings, and stores the form
 * NormaliseDate returns. Cancel leaves the date as it was.
 */
#include "frmsettoday.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dates.h"
#include "shell/messages.h"

namespace kaltor {

frmsettoday::frmsettoday(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmsettoday"));
    setWindowTitle(QStringLiteral("Set Today's Date"));

    auto* label = new QLabel(QStringLiteral("Set Today's Date:"), this);
    today_ = new QLineEdit(ToQt(Session().sessionDate), this);
    today_->setObjectName(QStringLiteral("txtToday"));
    label->setBuddy(today_);
    SetKeyKind(today_, KeyKind::Date);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmsettoday::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(today_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

void frmsettoday::Ok() {
    const std::string text = FromQt(today_->text());
    const DateSettings& dates = Session().dates;
    if (!IsValidDate(text, dates)) {
        // An invalid date keeps the dialog open and puts the cursor back in the field for another
        // try.
        ValidationWarning(GetPlatform(), Session(), "Invalid Date");
        today_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The normalised form is stored, not the text as typed.
    Session().sessionDate = NormaliseDate(text, dates);
    accept();
}

}  // namespace kaltor
