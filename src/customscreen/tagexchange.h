#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

// The custom-tag exchange with the station program, which evaluates the
// tags: for every slot with a tag a request file holds the tag, and the
// first line of the matching answer file, written by the station program,
// is the value shown. All files lie in the custom-tags folder; what is
// written there is a file of that folder, never written through a link.

struct TagSlot
{
    QString textBefore;
    QString textAfter;
    // Empty: the slot is off and its label is left alone.
    QString tagText;
};

inline constexpr int tagSlotCount = 35;
using TagSlots = std::array<TagSlot, tagSlotCount>;

// Answer files are read no further than this, whatever the station left in them.
inline constexpr qint64 maxAnswerBytes = 64 * 1024;

QString requestFileName(int slot);
QString answerFileName(int slot);
inline constexpr const char *refreshMarkerName = "webcamcustomtemp.txt";
inline constexpr const char *creationMarkerName = "viewercustomtemp.txt";
// The one line of both markers, with its line end.
QByteArray markerContent();

// The value in an answer file's bytes: everything before the first CR or
// ^Z, or all of it. A line feed alone does not end the line.
QByteArray answerFirstLine(const QByteArray &bytes);
// The answer in folder's answer file of a slot; empty when the file is
// missing, no regular file or unreadable.
QString readAnswer(const QString &path);

// "before value after", "---" standing for an empty value.
QString tagCaption(const TagSlot &slot, const QString &answer);

// The message of a failed write of this screen's files: the file and the reason.
QString writeFailureMessage(const QString &path, const QString &reason);

// Whether path names a file (a folder of that name does not count).
bool isExistingFile(const QString &path);

// Creates folder + name with the marker line when no such file exists (a
// symbolic link in its place is replaced).
// Raises the I/O error, naming the file, when it cannot.
void ensureMarker(const QString &folder, const QString &name);

// One pass over the slots (marker, then each slot with a tag in ascending
// order: request written, answer read, caption handed to setCaption with
// the slot number 1..35). Slot 1's request write may fail quietly (its code
// goes to *lastIo). Any other failed write does not stop the pass: every
// slot still gets the answer the folder holds, and the first failure's I/O
// error is raised at the end. A folder that does not exist ends the pass at
// once with its error, no slot touched.
void exchangeTags(const QString &folder, const TagSlots &table,
                  const std::function<void(int slot, const QString &caption)> &setCaption, int *lastIo);

// The picture-reload count: one more for each refresh while a reload
// option is on; pictures are reloaded once it is past 60.
bool countReload(bool anyReloadOn, qint32 &count);

// The default graph files "plot1.inf" .. "plot10.inf", each one zeroed
// record, created in dataFolder where missing; existing ones are left as
// they are. An empty dataFolder (none known yet in this run) creates
// nothing. Raises the I/O error of the first file that cannot be written.
inline constexpr int graphRecordBytes = 1104;
void createDefaultGraphFiles(const QString &dataFolder);
