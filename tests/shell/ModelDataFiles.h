#pragma once
// The model data files a test program folder gets: the shipped ones when the build has
// written them beside the program, else the fixture set.

#include <QFileInfo>
#include <QString>
#include <QStringList>

inline QStringList ModelDataFiles(bool sys = true, bool ui = true) {
    const QString shipped = QString(RIGWRIGHT_PROGRAM_DIR);
    const QString folder =
        QFileInfo::exists(shipped + "/DO356.sys") ? shipped : QString(RIGWRIGHT_MODEL_FIXTURE);
    QStringList files;
    if (sys) files << folder + "/DO356.sys";
    if (ui) files << folder + "/DO356.ui";
    return files;
}
