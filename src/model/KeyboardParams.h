#pragma once

#include "model/OwnedList.h"

#include <QString>

class TKeyboardParam;

// Free-form descriptive parameters of a keyboard model: a tree of name/value pairs.
class TKeyboardParams : public TOwnedList<TKeyboardParam> {};

class TKeyboardParam : public TListItem<TKeyboardParam> {
public:
    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& Value() const { return value_; }
    void SetValue(const QString& value) { value_ = value; }
    TKeyboardParams& Params() { return params_; }
    const TKeyboardParams& Params() const { return params_; }

    // A parameter with nested parameters is shown as a group, without its value.
    bool IsGroup() const { return params_.Count() > 0; }

private:
    QString name_;
    QString value_;
    TKeyboardParams params_;
};
