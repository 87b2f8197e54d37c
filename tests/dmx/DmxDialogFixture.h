// What the DMX Default Value dialog's widget tests share: the dialog on a fresh project
// "Stage" in a temporary executable folder, with message boxes recorded, never shown.
#pragma once

#include "app/Product.h"
#include "app/UComon.h"
#include "dmx/UDMXDefVal.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

class DmxDialogFixture
{
protected:
    // A new state and dialog, no document yet; from each test's init().
    void setUpDialog()
    {
        services.reset();
        state = std::make_unique<UComon>(exe.path());
        state->SoftwareCode = product::SoftwareCode;
        state->ProjectName = QStringLiteral("Stage");
        state->ProjectDir = QDir(state->ProjectsDir).filePath(state->ProjectName);
        QVERIFY(QDir().mkpath(state->ProjectDir));
        state->Set_Files();
        QFile::remove(state->DmxDefaultsFile);
        dialog = std::make_unique<TFDMXDefVal>(*state);
    }
    // Shows the dialog as the step button does and makes it the active window.
    void showDialog()
    {
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }

    testsupport::RecordedServices services;
    testsupport::TempExeDir exe;
    std::unique_ptr<UComon> state;
    std::unique_ptr<TFDMXDefVal> dialog;
};
