// The find, replace, confirmation and result boxes on the screen, each shown
// modally as the IDE shows it, photographed while up and closed by a click
// on one of its buttons.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>
#include <iostream>
#include <string>

#include "dialogs/CompilerDlg.h"
#include "dialogs/FindText.h"
#include "dialogs/ReplaceFind.h"
#include "dialogs/ReplaceSelect.h"
#include "platform/Registry.h"
#include "platform/StringLists.h"
#include "platform/qt/QtInputHold.h"
#include "platform/qt/QtPeer.h"
#include "tests/platform/RegistryScope.h"
#include "tests/platform/qt/QtTestSupport.h"

namespace vk::test {
namespace {

// Fixture that points the editor's registry settings and the find and replace histories at a
// temporary folder, so each dialog opens with known history lines and a known MCU type.
class SearchAndResultDialogsTest : public testing::Test {
protected:
  SearchAndResultDialogsTest() {
    // The trailing slash is kept because the install path is used as a folder prefix, as with the
    // source path below.
    setenv("VORNKIT_INSTALL_README", (Folder.Path() + "/").c_str(), 1);
    TRegistry registry;
    registry.OpenKey("SOFTWARE\\ZE_VAD\\Editor", true);
    registry.WriteString("Editor Path", Folder.Path());
    registry.WriteString("SouAvrMcu Type", "atmega128");
    registry.WriteString("SouSource Path", Folder.Path() + "/");  // stored for this project
    // Each of the three history files gets the same three lines, which is why the find combo later
    // counts 3 entries with PORTB first.
    for (const char* name : {"FindF.ini", "ReplaceF.ini", "ReplaceR.ini"})
      ListOf({"PORTB", "DDRB |= _BV(PB0);", "counter"}).SaveToFile(Folder.File(name));
  }
  ~SearchAndResultDialogsTest() override {
    unsetenv("VORNKIT_INSTALL_README");
    // processEvents after the reset lets any events it queued run while the registry scope and the
    // temp folder still exist; members are destroyed only after this body.
    Application().Reset();
    QCoreApplication::processEvents();
  }

  // Keeps the order given, so the first line is the first history entry.
  static TStringList ListOf(std::initializer_list<const char*> lines) {
    TStringList list;
    for (const char* line : lines) list.Add(line);
    return list;
  }

  // Shows the form modally; while it is up, checks and photographs it, then
  // clicks the button on the screen.
  template <class Check>
  static TModalResult ShowAndShoot(TCustomForm* form, const std::string& name, TButton* press, Check check) {
    // Scheduled before ShowModal, so the shot fires 50 ms later inside the modal loop that
    // ShowModal runs; the lambda copies its arguments by value.
    QTimer::singleShot(50, [=] {
      QWidget* window = ActiveModalWindow();
      EXPECT_NE(window, nullptr);
      if (window) {
        QCoreApplication::processEvents();
        std::cout << "screenshot: " << SaveScreenshot(window->grab().toImage(), name) << "\n";
        check(window);
      }
      // Clicks the real widget so its own signal sets the modal result; if that did not happen,
      // the next line clicks the control directly so ShowModal still returns and the test cannot
      // hang.
      if (QPushButton* button = WidgetOf<QPushButton>(press)) QTest::mouseClick(button, Qt::LeftButton);
      if (form->ModalResult() == mrNone) press->Click();
    });
    // Returns whatever result the pressed button set, which each test compares with the one
    // expected for that button.
    return form->ShowModal();
  }

  TRegistryScope Registry;
  TTempFolder Folder;
};

// Cancel is pressed, so the expected result is mrCancel; the combo must keep the text set before
// showing.
TEST_F(SearchAndResultDialogsTest, TheFindDialogListsItsHistory) {
  FindForm = NewForm<TFindForm>(&Application());
  FindForm->ComboFindText->SetText("PORTB");
  EXPECT_EQ(ShowAndShoot(FindForm, "find-dialog.png", FindForm->CancelBtn,
                         [](QWidget* window) {
                           EXPECT_EQ(window->windowTitle(), "Find text");
                           auto* combo = WidgetOf<QComboBox>(FindForm->ComboFindText);
                           ASSERT_NE(combo, nullptr);
                           EXPECT_EQ(combo->count(), 3);
                           EXPECT_EQ(combo->currentText(), "PORTB");
                         }),
            mrCancel);
}

// Both combos are seeded, and OK is expected to close the box with mrOk.
TEST_F(SearchAndResultDialogsTest, TheReplaceDialogListsBothHistories) {
  ReplaceFind = NewForm<TReplaceFind>(&Application());
  ReplaceFind->ComboFindText->SetText("PORTB");
  ReplaceFind->ComboReplaceText->SetText("PORTD");
  EXPECT_EQ(ShowAndShoot(ReplaceFind, "replace-dialog.png", ReplaceFind->OKBtn,
                         [](QWidget* window) {
                           EXPECT_EQ(window->windowTitle(), "Replace text");
                           EXPECT_EQ(WidgetOf<QComboBox>(ReplaceFind->ComboReplaceText)->currentText(), "PORTD");
                         }),
            mrOk);
}

TEST_F(SearchAndResultDialogsTest, TheConfirmationBoxAsksBesideTheHit) {
  ReplaceSelect = NewForm<TReplaceSelect>(&Application());
  // Placed near the point 200,150; in replace mode the All button is shown and checked as visible.
  ReplaceSelect->PlaceNear(200, 150);
  ReplaceSelect->SetMode(cmReplace, "PORTB");
  EXPECT_EQ(ShowAndShoot(ReplaceSelect, "replace-confirm.png", ReplaceSelect->AllBtn,
                         [](QWidget* window) {
                           EXPECT_EQ(window->windowTitle(), "Replace the found character?");
                           EXPECT_EQ(WidgetOf<QLabel>(ReplaceSelect->LabelTxt)->text(),
                                     "found character PORTBReplace?");
                           EXPECT_TRUE(WidgetOf<QPushButton>(ReplaceSelect->AllBtn)->isVisible());
                         }),
            mrAll);
  // The mode and the modal result together decide the action: replace mode with mrAll gives
  // raReplaceAll.
  EXPECT_EQ(TReplaceSelect::ActionFor(ReplaceSelect->Mode(), ReplaceSelect->ModalResult()), raReplaceAll);
}

TEST_F(SearchAndResultDialogsTest, TheResultBoxShowsTheBuildsSixRows) {
  // The flash figure comes from .text 0x1b4 (436) plus .data 0x12 (18), giving 454 bytes; 454 of
  // 128 KBytes (131072) is 0.346%, shown as 0.35%. The .bss and .eeprom sizes are not part of that
  // sum.
  ListOf({"LOAD /usr/lib/avr/lib/avr51/crtatmega128.o", "Linker script and memory map",
          ".text           0x00000000      0x1b4",
          ".data           0x00800100       0x12 load address 0x000001b4", ".bss            0x00800112        0x4",
          ".eeprom         0x00810000        0xa"})
      .SaveToFile(Folder.File("main.map"));
  // No errors and one warning, so the error label is expected to read "Ok".
  CompilerErrorCount = 0;
  CompilerWarningCount = 1;
  CompilerDlg = NewForm<TCompilerDlg>(&Application());
  CompilerDlg->SetProject(Folder.Path() + "/", "main.c", "");
  EXPECT_EQ(ShowAndShoot(CompilerDlg, "compiler-result.png", CompilerDlg->OKBtn,
                         [](QWidget* window) {
                           EXPECT_EQ(window->windowTitle(), "Background compiling windows");
                           EXPECT_EQ(WidgetOf<QLabel>(CompilerDlg->LblLines)->text(),
                                     "454 Bytes (Total 128 KBytes) = 0.35% Full of FLASH");
                           EXPECT_EQ(WidgetOf<QLabel>(CompilerDlg->LblErr)->text(), "Ok");
                         }),
            mrOk);
}

}  // namespace
}  // namespace vk::test
