// The main of the window tests: a headless Qt application and a private
// per-user store, so that no test reads or writes the user's settings.
#include "support/TempFolder.h"

#include <QApplication>
#include <QSettings>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const TempFolder store;
    const QString storePath = QString::fromStdString(store.path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storePath);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, storePath);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
