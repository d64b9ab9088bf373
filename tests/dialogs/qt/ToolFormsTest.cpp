// The project-header dialog, the makefile wizard and the small tools on the
// screen: each form shown as the program shows it, a screenshot of each
// (every page of the wizard), and the widgets checked against the model.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QWidget>
#include <filesystem>
#include <iostream>
#include <string>

#include "services/SettingsStore.h"
#include "dialogs/AsciiCodeForm.h"
#include "dialogs/AvrImage.h"
#include "dialogs/BitToByteForm.h"
#include "dialogs/MakefileWizardForm.h"
#include "dialogs/PrjName.h"
#include "dialogs/about.h"
#include "platform/MessageBoxes.h"
#include "platform/Registry.h"
#include "platform/qt/QtPeer.h"
#include "tests/platform/RegistryScope.h"
#include "tests/platform/qt/QtTestSupport.h"

namespace vk::test {
namespace {

class ToolFormsTest : public testing::Test {
protected:
  // Points the editor path at the install folder, where the forms find their data. It sets the
  // part to atmega128, which gives the viewer its 128KBytes label.
  ToolFormsTest() {
    TRegistry reg;
    reg.OpenKey("SOFTWARE\\ZE_VAD\\Editor", true);
    reg.WriteString("Editor Path", LookUpInstallFolder().Folder);
    reg.WriteString("SouAvrMcu Type", "atmega128");
  }
  ~ToolFormsTest() override {
    // The destructor body runs before the members, so forms close while the registry scope still
    // exists.
    CloseForms();
  }
  // Shows the form without blocking and waits until it is on the screen.
  static QWidget* ShowOnScreen(TCustomForm* form) {
    form->Show();
    QWidget* window = QtPeerOf(form)->Widget();
    // qWaitForWindowExposed returns false on timeout; EXPECT records that and still lets the
    // screenshot be taken.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    return window;
  }
  static void Shot(TCustomForm* form, const std::string& name) {
    // Pending paint events are handled first so the grab shows the finished window.
    QCoreApplication::processEvents();
    std::cout << "screenshot: " << SaveScreenshot(QtPeerOf(form)->Widget()->grab().toImage(), name) << "\n";
  }

  TRegistryScope Registry;
};

TEST_F(ToolFormsTest, ProjectHeaderFields) {
  TRegistry reg;
  reg.OpenKey("SOFTWARE\\ZE_VAD\\PRJNAME", true);
  // Gives each header field its default so the dialog shows known values, such as the compiler
  // line checked below.
  for (const TProjectHeaderField& field : ProjectHeaderFields) reg.WriteString(field.Name, field.Default);
  auto* form = NewForm<TPrjNameForm>(&Application());
  ShowOnScreen(form);
  Shot(form, "prj-name.png");
  EXPECT_EQ(WidgetOf<QLineEdit>(form->CompilerEdit)->text().toStdString(), "Vornkit Ver3.8(WinAvr-20080430)");
}

TEST_F(ToolFormsTest, MakefileWizardPages) {
  auto* wizard = NewForm<TFormMakeWizzard>(&Application());
  ShowOnScreen(wizard);
  for (int page = 0; page < TFormMakeWizzard::PageTotal; ++page) {
    // Next refuses to leave page 3 without a main source, so one is set before the click.
    if (page == 3) wizard->EditSource->SetText("/home/me/prj/main.c");
    EXPECT_EQ(wizard->PageIndex(), page);
    Shot(wizard, "make-wizard-" + std::to_string(page) + ".png");
    // Next is not clicked on the last page, where it would complete the wizard.
    if (page < TFormMakeWizzard::PageTotal - 1) wizard->BitBtn2->Click();
  }
  EXPECT_TRUE(WidgetOf<QPlainTextEdit>(wizard->Memo1)->toPlainText().contains("\tTRG=main"));
  EXPECT_EQ(wizard->CBUnitPath->Text(), "/home/me/prj");
  // Yes to the "Exit?" question that Cancel raises closes the wizard.
  MessageBoxAnswers().Push(IDYES);
  wizard->BitBtn3->Click();
}

TEST_F(ToolFormsTest, PartPictureViewer) {
  auto* form = NewForm<TImageForm>(&Application());
  ShowOnScreen(form);
  Shot(form, "image-viewer.png");
  EXPECT_EQ(form->Label11->Caption(), "128KBytes");
  EXPECT_FALSE(form->Image1->Picture()->Empty()) << "the build draws the part pictures";
}

TEST_F(ToolFormsTest, BitToByteConverter) {
  auto* form = NewForm<TBitToByteForm>(&Application());
  form->FindTextEdit->SetText("0x3f");
  ShowOnScreen(form);
  Shot(form, "bit-to-byte.png");
  // The typed hex value is shown upper-cased.
  EXPECT_EQ(WidgetOf<QLineEdit>(form->EditByte)->text(), "0X3F");
  // 0x3f has bits 0–5 set and bits 6 and 7 clear; these two boxes are checked against that value.
  EXPECT_TRUE(WidgetOf<QCheckBox>(form->CheckBox5)->isChecked());
  EXPECT_FALSE(WidgetOf<QCheckBox>(form->CheckBox7)->isChecked());
}

TEST_F(ToolFormsTest, AsciiTable) {
  auto* form = NewForm<TASCIICodeForm>(&Application());
  ShowOnScreen(form);
  Shot(form, "ascii-table.png");
  // The window shows the whole table in the desktop's fonts.
  TSrcMemo& memo = *form->SrcMemo1;
  // Both window sizes must cover the table's line count and its longest line.
  EXPECT_GE(memo.RowsInWindow(), memo.Lines().Count());
  EXPECT_GE(memo.ColumnsInWindow(), memo.Lines().GetLengthOfLongestLine());
}

TEST_F(ToolFormsTest, AboutBox) {
  auto* form = NewForm<TAboutBox>(&Application());
  ShowOnScreen(form);
  Shot(form, "about.png");
  EXPECT_FALSE(form->ProgramIcon->Picture()->Empty());
}

}  // namespace
}  // namespace vk::test
