#pragma once
#include <QValidator>

namespace kaltor {

// A length limit on what the user types, unlike QLineEdit::setMaxLength, which also
// cuts text the program writes: a solved rate is written in full and rounded
// afterwards, so its six-character box must be able to hold it.
class TypedLengthValidator : public QValidator {
    Q_OBJECT
public:
    TypedLengthValidator(int maxLength, QObject* parent) : QValidator(parent), maxLength_(maxLength) {}
    State validate(QString& input, int&) const override {
        return input.size() <= maxLength_ ? Acceptable : Invalid;
    }

private:
    int maxLength_;
};

}  // namespace kaltor
