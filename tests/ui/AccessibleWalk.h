#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QRegularExpression>
#include <QWidget>

// What a screen reader finds in a window: every control it can move the focus to has a name
// that says something (not "..."), and a field or list is named by its label, as the reader
// speaks the label and then the field's value.
namespace AccessibleWalk {

inline bool Speaks(const QString& name) {
    return name.contains(QRegularExpression(QStringLiteral("[\\w]")));
}

inline bool HoldsAValue(QAccessible::Role role) {
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
        return true;
    default:
        return false;
    }
}

inline bool Named(QAccessibleInterface& control) {
    const QObject* object = control.object();
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (widget && Speaks(widget->accessibleName()))
        return true;
    if (!HoldsAValue(control.role()))
        return Speaks(control.text(QAccessible::Name));
    for (const auto& [label, relation] : control.relations(QAccessible::Label)) {
        if (Speaks(label->text(QAccessible::Name)))
            return true;
    }
    // A field whose name comes from a label beside it that is not its buddy names it too.
    return control.role() == QAccessible::EditableText && Speaks(control.text(QAccessible::Name));
}

inline QString Describe(QAccessibleInterface& control) {
    const QObject* object = control.object();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className())
                    : QStringLiteral("item"),
             object ? object->objectName() : QString(), control.text(QAccessible::Name));
}

// Labels are read by their text and are not controls; a widget that hands its focus to
// another (a tab widget to its tab bar) is named by that one.
inline bool IsControl(QAccessibleInterface& node) {
    const auto* widget = qobject_cast<const QWidget*>(node.object());
    return node.state().focusable && node.role() != QAccessible::StaticText &&
           !(widget && widget->focusProxy());
}

inline void Walk(QAccessibleInterface& node, const QString& window, QStringList& unnamed,
                 int depth = 0) {
    // What is hidden on purpose (a field of another mode) is out of reach.
    const auto* widget = qobject_cast<const QWidget*>(node.object());
    if (depth > 40 || (widget && depth > 0 && widget->isHidden()))
        return;
    if (IsControl(node) && !Named(node))
        unnamed << window + QStringLiteral(": ") + Describe(node);
    // The cells of tables and lists are named by their contents, a combo box's parts by the
    // box: the walk stops at them.
    if (HoldsAValue(node.role()) && depth > 0)
        return;
    for (int i = 0; i < node.childCount(); ++i) {
        if (QAccessibleInterface* child = node.child(i))
            Walk(*child, window, unnamed, depth + 1);
    }
}

// "Window title: class "objectName" (name)" for each focusable control without a name.
inline QStringList UnnamedControls(QWidget& window) {
    QStringList unnamed;
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window))
        Walk(*root, window.windowTitle(), unnamed);
    return unnamed;
}

} // namespace AccessibleWalk
