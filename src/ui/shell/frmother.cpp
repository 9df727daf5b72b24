#include "frmother.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "supplierdetails.h"

namespace kaltor {

frmother::frmother(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmother"));
    setWindowTitle(QStringLiteral("Other Products Available from Quorel"));

    auto* frame = new QGroupBox(QStringLiteral("Software Products"), this);
    auto* list = new QListWidget(frame);
    list->setObjectName(QStringLiteral("lstProducts"));
    list->setMinimumSize(520, 220);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(list);

    auto* exit = new QPushButton(QStringLiteral("&Exit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(exit, 0, Qt::AlignHCenter);

    for (const std::string& line : ReadTextLines(Session().programDirectory + "product.txt"))
        list->addItem(ToQt(line));
    if (list->count() > 0) list->setCurrentRow(0);
}

}  // namespace kaltor
