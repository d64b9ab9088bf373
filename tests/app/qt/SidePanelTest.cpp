// The side panel and the search on the screen: the file browser over a
// project folder, the project tree with a file's functions, and a replace
// asking beside its hit in the main window.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtTest/QTest>
#include <iostream>

#include "app/ChildWin.h"
#include "dialogs/FindText.h"
#include "app/Main.h"
#include "dialogs/ReplaceFind.h"
#include "dialogs/ReplaceSelect.h"
#include "services/SettingsStore.h"
#include "platform/qt/QtInputHold.h"
#include "platform/qt/QtFormPeer.h"
#include "platform/qt/QtViewPeers.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/platform/qt/QtTestSupport.h"

namespace vk::test {
namespace {

// Returns the Qt widget behind a control, or null while the control has no peer; Shoot
// dereferences the result, so it is only called on controls that are already shown.
QWidget* WidgetOf(const TControl* control) { return control->Peer() ? QtPeerOf(control)->Widget() : nullptr; }

// Fixture for screen tests: it builds an install folder and a small project folder, creates the
// main form and the three search forms, shows the main form and waits until its Qt window is
// exposed, so each test starts from a painted main window.
class SidePanelQtTest : public testing::Test {
protected:
  SidePanelQtTest() {
    // The variable is set before the folder lookup and the form creation below it, and the
    // destructor unsets it again.
    setenv("VORNKIT_INSTALL_README", (Install.Path() + "/").c_str(), 1);
    const std::string folder = LookUpInstallFolder().Folder;
    mkdir(folder.c_str(), 0755);
    // The find and replace ini files are laid down empty before the forms that bear their names
    // are created.
    for (const char* name : {"FindF.ini", "ReplaceF.ini", "ReplaceR.ini"}) WriteTextFile(folder + "/" + name, "");
    // Three subfolders beside five files: the browser test counts five rows in this folder's
    // listing for the "*.*" mask.
    for (const char* dir : {"drivers", "doc", "build"}) mkdir(Project.File(dir).c_str(), 0755);
    // main.c defines three functions (init_port, delay and main), which the project tree test
    // counts, and holds two PORTB lines for the replace test to hit.
    WriteTextFile(Project.File("main.c"),
                  "/* Blink the LEDs on port B. */\n#include <avr/io.h>\n#include \"lcd.h\"\n\n"
                  "void init_port(void)\n{\n    DDRB = 0xFF;\n}\n\nstatic void delay (unsigned ms)\n{\n"
                  "    while (ms--) ;\n}\n\nint main(void)\n{\n    init_port();\n    for (;;) {\n"
                  "        PORTB ^= 0x01;\n        delay(500);\n        PORTB ^= 0x02;\n    }\n}\n");
    WriteTextFile(Project.File("lcd.h"), "#ifndef LCD_H\n#define LCD_H\n\nvoid lcd_init(void);\n\n#endif\n");
    // lcd.c and blink.hex are filler of 3000 and 2048 bytes.
    WriteTextFile(Project.File("lcd.c"), std::string(3000, ' '));
    WriteTextFile(Project.File("blink.hex"), std::string(2048, '0'));
    WriteTextFile(Project.File("makefile"), "all:\n");
    Application().CreateForm(MainForm);
    Application().CreateForm(ReplaceSelect);
    Application().CreateForm(ReplaceFind);
    Application().CreateForm(FindForm);
    MainForm->Show();
    // The dynamic_cast assumes the main form's peer is a TQtFormPeer; Window is what the replace
    // test grabs and measures against.
    Window = dynamic_cast<TQtFormPeer*>(QtPeerOf(MainForm))->MainWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window));
  }
  // Resets the application and clears any queued message box and modal answers, so one test's
  // leftovers cannot answer the next test's dialogs, then drains pending Qt events before the
  // variable is removed.
  ~SidePanelQtTest() override {
    Application().Reset();
    MessageBoxAnswers().Clear();
    ModalAnswers().Clear();
    QCoreApplication::processEvents();
    unsetenv("VORNKIT_INSTALL_README");
  }
  // Runs the application's idle step and then the pending Qt events, so deferred updates reach the
  // widgets before rows are counted or a picture is grabbed.
  static void Settle() {
    Application().Idle();
    QCoreApplication::processEvents();
  }
  // Grabs the control's widget after Settle and prints the saved file's path behind "screenshot:
  // ".
  static void Shoot(const TControl* control, const std::string& name) {
    Settle();
    std::cout << "screenshot: " << SaveScreenshot(WidgetOf(control)->grab().toImage(), name) << "\n";
  }

  TRegistryScope Registry;
  TTempFolder Install;
  TTempFolder Project;
  QMainWindow* Window = nullptr;
};

// The second tab is made active, then the directory combo is aimed at the project and the mask set
// to "*.*"; the first node of TreeView2 is expanded before the list view's report model is
// counted.
TEST_F(SidePanelQtTest, TheFileBrowserAndTheProjectTree) {
  MainForm->PageControl1->SetActivePage(MainForm->TabSheet2);
  MainForm->ComboBox1DIR->UserEdit(Project.Path());
  MainForm->ComboBox2FILE->UserEdit("*.*");
  MainForm->TreeView2->Items()->Item(0)->Expand(false);
  Settle();
  auto* files = dynamic_cast<TQtListViewPeer*>(QtPeerOf(MainForm->ListView1));
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->Report()->model()->rowCount(), 5);
  Shoot(MainForm->IncludeFilePanel1, "file-browser.png");

  // FileOpenCmd is run with OpenFromListFlag set and OpenFromListPath naming main.c, which puts
  // main.c in the project tree.
  OpenFromListFlag = 1;
  OpenFromListPath = Project.File("main.c");
  MainForm->FileOpenCmd->Execute();
  TTreeView& tree = *MainForm->TreeView1;
  // The first item is selected and expanded before its children are counted; three matches the
  // three function definitions in main.c.
  tree.SetSelected(tree.Items()->Item(0));
  tree.Items()->Item(0)->Expand(false);
  Settle();
  EXPECT_EQ(tree.Items()->Item(0)->Count(), 3);  // init_port, delay, main
  Shoot(MainForm->IncludeFilePanel1, "project-tree.png");
}

// EditReplaceCmd runs modally, so filling in the form and answering the question are scheduled on
// timers that fire inside its event loops.
TEST_F(SidePanelQtTest, AReplaceAsksBesideItsHitInTheMainWindow) {
  OpenFromListFlag = 1;
  OpenFromListPath = Project.File("main.c");
  MainForm->FileOpenCmd->Execute();
  Settle();
  bool asked = false;
  // The outer timer fills ReplaceFind for PORTB to PORTD with prompting over the entire scope and
  // then clicks OK; the inner timer is armed before that click, so it fires while the question is
  // open.
  QTimer::singleShot(100, [&] {
    ReplaceFind->ComboFindText->SetText("PORTB");
    ReplaceFind->ComboReplaceText->SetText("PORTD");
    ReplaceFind->CBPrompt->SetChecked(true);
    ReplaceFind->RBEntireScope->SetChecked(true);
    QTimer::singleShot(100, [&] {
      QWidget* box = ActiveModalWindow();
      // ASSERT_NE only leaves the lambda, leaving asked false, so the EXPECT_TRUE after Execute
      // fails instead.
      ASSERT_NE(box, nullptr);
      asked = true;
      QCoreApplication::processEvents();
      // The main window with the question drawn where it stands on the
      // screen.
      QImage image = Window->grab().toImage();
      QPainter painter(&image);
      // The box is drawn at its offset from the window in global coordinates: a box at (900, 400)
      // over a window at (700, 300) lands at (200, 100) in the image.
      painter.drawPixmap(box->mapToGlobal(QPoint(0, 0)) - Window->mapToGlobal(QPoint(0, 0)), box->grab());
      painter.end();
      std::cout << "screenshot: " << SaveScreenshot(image, "replace-in-window.png") << "\n";
      // Cancel on the question ends the replace on its first hit, so that hit stays selected and
      // the last check sees "PORTB".
      ReplaceSelect->CancelBtn->Click();
    });
    ReplaceFind->OKBtn->Click();
  });
  MainForm->EditReplaceCmd->Execute();
  // Execute returns only after both modal loops have ended, so by now the inner timer has run.
  EXPECT_TRUE(asked);
  EXPECT_EQ(MainForm->ActiveDocument()->Editor->SelText(), "PORTB");
}

}  // namespace
}  // namespace vk::test
