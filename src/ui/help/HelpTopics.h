#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Where the user guide speaks of each window: a page of the guide with an anchor, relative to
// the guide's folder. Windows are named by their class, so a window needs nothing of its own
// to have a topic.
namespace HelpTopics {

// The guide's first page, with its contents.
QString Contents();
// The topic of the window or of its nearest ancestor window class that has one; the
// contents when none has.
QString TopicFor(const QWidget* window);
// Every topic the windows point at.
QStringList AllTopics();

} // namespace HelpTopics
