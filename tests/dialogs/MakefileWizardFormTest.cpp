/*
 * Drives the makefile wizard form through scripted user actions and checks its page moves, source
 * lists, generated makefile text and what it writes to disk. RunWizard creates the form and runs
 * it modally. Each round is a responder that acts inside one turn of the modal loop; when the
 * wizard refuses to close, the next round starts. The fixture points the editor's registry path at
 * a temporary folder, and InstallTemplate copies the makefile template there; tests that skip it
 * see the wizard's "Cannot open file!" box. Message-box and file-dialog answers are queued before
 * the click that raises them, and LastBox reads the newest box's text.
 */
#include "dialogs/MakefileWizardForm.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "services/EnvironmentMakefile.h"
#include "platform/Registry.h"
#include "platform/ScopeGuard.h"
#include "tests/dialogs/AvrProject.h"
#include "tests/platform/EscapeWhileHeld.h"
#include "tests/platform/FormsTestSupport.h"

namespace vk {
namespace {

class MakeFileWizzardTest : public test::TFormsCase {
protected:
  // The body runs after Registry and Editor are constructed, so the key is written inside the
  // registry scope and Editor.Path() is ready. The wizard reads its template from this folder.
  MakeFileWizzardTest() {
    TRegistry reg;
    reg.OpenKey("SOFTWARE\\ZE_VAD\\Editor", true);
    reg.WriteString("Editor Path", Editor.Path());
  }
  // std::filesystem::copy_file fails when the target already exists, so this is called at most
  // once per test.
  void InstallTemplate() {
    std::filesystem::copy_file(VK_SOURCE_DIR "/data/makefile",
                               Editor.File("makefile"));
  }
  // Runs a new wizard as the wizard command does, the person acting in
  // each round of its modal loop (a close the wizard refuses starts the next).
  using TRound = std::function<void(TFormMakeWizzard&)>;
  void RunWizard(const std::vector<TRound>& rounds) {
    // CreateForm sets the global FormMakeWizzard that the tests inspect afterwards. It reads
    // nullptr once the wizard has freed itself on a confirmed exit.
    Application().CreateForm(FormMakeWizzard);
    for (const TRound& round : rounds)
      ModalAnswers().PushResponder([&](TCustomForm* form) {
        // The reference to round stays valid because ShowModal, which consumes the responders,
        // returns before rounds goes out of scope.
        round(*static_cast<TFormMakeWizzard*>(form));
        // mrNone leaves closing to the buttons the round clicks, so only the wizard decides
        // whether the loop ends.
        return mrNone;
      });
    // ShowModal blocks until the form closes and runs the queued rounds in order meanwhile.
    FormMakeWizzard->ShowModal();
    // Handles messages left when the loop ended before the test checks FormMakeWizzard.
    Application().ProcessMessages();
  }
  // Only moves forward through Next (BitBtn2); on a page at or past the target it clicks nothing.
  static void NextTo(TFormMakeWizzard& wizard, int page) {
    while (wizard.PageIndex() < page) wizard.BitBtn2->Click();
  }
  // Picks the entries of the files list that the Add button opens.
  static void Pick(TButton* add, TListBox* list, const std::vector<int>& entries) {
    // Each entry needs its own Add click, because an accepted pick hides the list again.
    for (int entry : entries) {
      add->Click();
      list->UserSelect(entry);
      // The double click is what takes the selected entry; selecting alone does not.
      list->Perform(WM_LBUTTONDBLCLK, 0, 0);
    }
  }
  // Request texts are recorded in order, so back() is the box raised most recently.
  static std::string LastBox() { return MessageBoxAnswers().Requests().back().Text; }

  test::TRegistryScope Registry;
  test::TTempFolder Editor;
};

// (MakefileBuildTest builds what the wizard writes.)
TEST_F(MakeFileWizzardTest, ThePagesWriteTheMakefileOfTheirValues) {
  // The template must exist before the pages generate text, or the makefile page shows only the
  // cannot-open box.
  InstallTemplate();
  test::TAvrProject project;
  // The blank in this name is what the wizard later refuses for make.
  project.Write("my a.c", "int x;\n");
  // The file dialog makes the chosen file's folder the current one.
  const TScopeExit backHome([cwd = std::filesystem::current_path()] { std::filesystem::current_path(cwd); });
  std::vector<std::string> text;
  RunWizard({[&](TFormMakeWizzard& wizard) {
    // Back is disabled on the first page.
    EXPECT_FALSE(wizard.BitBtn1->Enabled());
    NextTo(wizard, 1);
    wizard.ComboAvrMpu->UserEdit("atmega16");
    NextTo(wizard, 3);
    EXPECT_FALSE(wizard.BitBtn2->Enabled()) << "no main source yet";
    wizard.BtnCSourceAdd->Click();
    EXPECT_FALSE(wizard.PanelCSourceAdd->Visible()) << "no folder to list yet";
    // Queued before the click, so the Browse button's file dialog returns main.c at once.
    ScriptedDialogs()->FileDialogs.Push({{project.File("main.c")}});
    wizard.BtnMainSource->Click();
    // The main source shows without its extension, and its folder becomes the unit path.
    EXPECT_EQ(wizard.EditSource->Text(), "main");
    EXPECT_EQ(wizard.CBUnitPath->Text(), project.Folder());
    EXPECT_TRUE(wizard.BitBtn2->Enabled());
    // The list is sorted, so entries 0 and 1 are a.c and b.c.
    Pick(wizard.BtnCSourceAdd, wizard.ListBoxAddSourceC, {0, 1});
    // main.c and the refused name are still listed; only the edit box collects accepted picks.
    EXPECT_EQ(test::LinesOf(wizard.ListBoxAddSourceC->Items()),
              (std::vector<std::string>{"a.c", "b.c", "main.c", "my a.c"}));
    EXPECT_FALSE(wizard.PanelCSourceAdd->Visible());
    // Answers the refusal box that the next pick raises.
    MessageBoxAnswers().Push(IDOK);
    Pick(wizard.BtnCSourceAdd, wizard.ListBoxAddSourceC, {3});
    // find returning 0 means the box text begins with the refusal, whatever detail follows it.
    EXPECT_EQ(LastBox().find("make cannot take the file name \"my a.c\""), 0u);
    EXPECT_TRUE(wizard.PanelCSourceAdd->Visible()) << "the list stays open for another pick";
    // The first assembler entry of the project is twice.S.
    Pick(wizard.BtnAsmSourceAdd, wizard.ListBoxAddSourceAsm, {0});
    EXPECT_EQ(wizard.EditAddSorceC->Text(), "a.c b.c");
    EXPECT_EQ(wizard.EditAssmbl->Text(), "twice.S");
    NextTo(wizard, 5);
    text = test::LinesOf(wizard.Memo1->Lines());
    ASSERT_GT(text.size(), 30u);
    // Indices 16 and 18 are where the template's MCU and TRG settings fall. The chosen part and
    // the main name are substituted there.
    EXPECT_EQ(text[16], "\tMCU=atmega16");
    EXPECT_EQ(text[18], "\tTRG=main");
    // The added assembler source ends the makefile with its own dependency rule.
    EXPECT_EQ(text.back(), "twice.o: twice.S");
    NextTo(wizard, 6);
    // On the last page the Next button turns into the completion button.
    EXPECT_EQ(wizard.BitBtn2->Caption(), "&Completion");
    // Yes to the build question makes the wizard write the makefile and mark itself done.
    MessageBoxAnswers().Push(IDYES);
    wizard.BitBtn2->Click();
    EXPECT_EQ(LastBox(), "Do you want to build Makefile?");
    EXPECT_TRUE(wizard.Done());
  }});
  // Done skips the exit question; FormMakeWizzard is checked with Visible, not nullptr, because a
  // finished wizard is not freed.
  EXPECT_FALSE(FormMakeWizzard->Visible()) << "a finished wizard closes without asking";
  std::string saved;
  // The saved file is the memo's lines, each ended by CRLF, including the last one.
  for (const std::string& line : text) saved += line + "\r\n";
  EXPECT_EQ(project.Read("makefile"), saved);
}

// A main source typed by hand is taken as a picked one is (finishing with
// it: below); a relative name from the current folder, where the picker
// opens. A picked one is not taken again from its name.
TEST_F(MakeFileWizzardTest, ATypedMainSourceIsTakenAsAPickedOne) {
  InstallTemplate();
  test::TTempFolder project;
  const TScopeExit backHome([cwd = std::filesystem::current_path()] { std::filesystem::current_path(cwd); });
  // Relative names typed below resolve against this folder, where the picker would also open.
  std::filesystem::current_path(project.Path());
  const struct {
    std::string Typed;
    // Box is the prefix of the refusal message; Picked sends Typed through the file dialog instead
    // of the edit box; Name is what the edit shows once it is taken.
    const char* Box;  // nullptr: taken
    bool Picked = false;
    const char* Name = "main";
  } cases[] = {
      {"main.c", nullptr},
      {" main.c ", nullptr},
      {project.File("main"), nullptr},
      {"my a.c", "make cannot take the file name \"my a.c\""},
      {"sub/", "C Source Target File needs to be chosen!"},
      {project.File("main.v1.c"), nullptr, true, "main.v1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Clears old requests so LastBox reads only this case's boxes.
    MessageBoxAnswers().Clear();
    RunWizard({[&](TFormMakeWizzard& wizard) {
      NextTo(wizard, 3);
      if (c.Picked) {
        ScriptedDialogs()->FileDialogs.Push({{c.Typed}});
        wizard.BtnMainSource->Click();
      } else {
        wizard.EditSource->UserEdit(c.Typed, 1);
      }
      if (c.Box) MessageBoxAnswers().Push(IDOK);
      wizard.BitBtn2->Click();
      // A refused name keeps the wizard on page 3; an accepted one moves it to page 4.
      EXPECT_EQ(wizard.PageIndex(), c.Box ? 3 : 4);
      EXPECT_EQ(wizard.CBUnitPath->Text(), c.Box ? "" : project.Path()) << "the folders page shows it";
      // A refused name stays as typed. For main.v1.c only the last extension is removed, leaving
      // main.v1.
      EXPECT_EQ(wizard.EditSource->Text(), c.Box ? c.Typed : c.Name);
      EXPECT_EQ(c.Box ? LastBox().find(c.Box) : 0u, 0u) << LastBox();
      // Cancel asks "Exit?", and Yes ends the round so the next case gets a fresh wizard.
      MessageBoxAnswers().Push(IDYES);  // Exit?
      wizard.BitBtn3->Click();
    }});
  }
}

TEST_F(MakeFileWizzardTest, WithoutATemplateNothingIsWrittenAndEachRunAsksBeforeItCloses) {
  // This test installs no template, so every attempt to build the text fails with the cannot-open
  // box.
  test::TTempFolder project;
  test::WriteTextFile(project.File("makefile"), "the user's own");
  RunWizard({[&](TFormMakeWizzard& wizard) {
    NextTo(wizard, 3);
    wizard.EditSource->UserEdit(project.File("main.c"), 4);
    // Answers the cannot-open box raised on the way to the last page.
    MessageBoxAnswers().Push(IDOK);
    NextTo(wizard, 6);
    EXPECT_EQ(LastBox(), Editor.File("makefile") + "Cannot open file!");
    // Yes to the build question, then OK to the same cannot-open box; the wizard then stays on
    // page 6.
    MessageBoxAnswers().Push(IDYES);
    MessageBoxAnswers().Push(IDOK);
    wizard.BitBtn2->Click();
    EXPECT_EQ(LastBox(), Editor.File("makefile") + "Cannot open file!");
    EXPECT_EQ(wizard.PageIndex(), 6);
    // No to "Exit?" keeps the modal loop running, which is what starts the second round.
    MessageBoxAnswers().Push(IDNO);
    wizard.BitBtn3->Click();
  }, [&](TFormMakeWizzard& wizard) {
    EXPECT_EQ(LastBox(), "Exit?");
    EXPECT_EQ(wizard.PageIndex(), 6) << "No keeps the wizard open";
    MessageBoxAnswers().Push(IDYES);
    wizard.BitBtn3->Click();
  }});
  // A confirmed exit frees the form and resets the global.
  EXPECT_EQ(FormMakeWizzard, nullptr) << "Yes frees the wizard";
  // A failed build leaves the project's existing makefile untouched.
  EXPECT_EQ(test::ReadTextFile(project.File("makefile")), "the user's own");

  // A run finished without saving closes at once; the next one asks again.
  RunWizard({[&](TFormMakeWizzard& wizard) {
    NextTo(wizard, 3);
    wizard.EditSource->UserEdit(project.File("main.c"), 4);
    MessageBoxAnswers().Push(IDOK);
    NextTo(wizard, 6);
    // No to the build question finishes the run; it closes without an exit question and is kept,
    // not freed.
    MessageBoxAnswers().Push(IDNO);
    wizard.BitBtn2->Click();
  }});
  EXPECT_FALSE(FormMakeWizzard->Visible());
  // The kept form is shown again and, being unfinished, asks before closing.
  RunWizard({[&](TFormMakeWizzard& wizard) {
    MessageBoxAnswers().Push(IDYES);
    wizard.BitBtn3->Click();
  }});
  EXPECT_EQ(LastBox(), "Exit?");
  EXPECT_EQ(FormMakeWizzard, nullptr);
}

// Esc cancels the wizard as its Cancel button does, wherever the focus is.
TEST_F(MakeFileWizzardTest, EscCancelsTheWizardOnEveryPageAndField) {
  InstallTemplate();
  const struct {
    const char* Name;
    int Page;
    // Focus returns the control to focus, so each case can target a different field on its page.
    TWinControl* (*Focus)(TFormMakeWizzard&);
  } cases[] = {
      {"welcome, on Next", 0, [](TFormMakeWizzard& w) -> TWinControl* { return w.BitBtn2; }},
      {"part combo", 1, [](TFormMakeWizzard& w) -> TWinControl* { return w.ComboAvrMpu; }},
      {"path edit", 1, [](TFormMakeWizzard& w) -> TWinControl* { return w.Avr_GccBinPathEdit; }},
      {"flags edit", 2, [](TFormMakeWizzard& w) -> TWinControl* { return w.Avr_GccDefaultAsmEdit; }},
      {"main source edit", 3, [](TFormMakeWizzard& w) -> TWinControl* { return w.EditSource; }},
      {"guide text", 2, [](TFormMakeWizzard& w) -> TWinControl* { return w.Memo4; }},
      {"folders, on Back", 4, [](TFormMakeWizzard& w) -> TWinControl* { return w.BitBtn1; }},
      {"makefile text", 5, [](TFormMakeWizzard& w) -> TWinControl* { return w.Memo1; }},
      {"end, on Completion", 6, [](TFormMakeWizzard& w) -> TWinControl* { return w.BitBtn2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MessageBoxAnswers().Clear();
    RunWizard({[&](TFormMakeWizzard& wizard) {
                 // Pages past 3 cannot be reached without a main source. Setting the text directly
                 // is enough to pass page 3.
                 if (c.Page > 3) wizard.EditSource->SetText("main");
                 NextTo(wizard, c.Page);
                 c.Focus(wizard)->SetFocus();
                 // ASSERT here returns only from the round's lambda; the wizard stays open and the
                 // loop continues.
                 ASSERT_EQ(FocusedControl(), c.Focus(wizard));
                 // No keeps the wizard open, so the second round runs on the same page.
                 MessageBoxAnswers().Push(IDNO);
                 PressKey(VK_ESCAPE);
               },
               [&](TFormMakeWizzard& wizard) {
                 EXPECT_EQ(wizard.PageIndex(), c.Page) << "No keeps the wizard open";
                 MessageBoxAnswers().Push(IDYES);
                 PressKey(VK_ESCAPE);
               }});
    // Exactly the two exit questions appear, so reaching these pages raised no other box.
    ASSERT_EQ(MessageBoxAnswers().Requests().size(), 2u);
    EXPECT_EQ(LastBox(), "Exit?");
    EXPECT_EQ(FormMakeWizzard, nullptr) << "Yes frees the wizard";
  }
}

// The wizard writes the makefile make reads in the source folder, and
// replaces one the settings dialog did not write only when the user agrees
// (then kept beside it); declined, the wizard stays on its last page.
TEST_F(MakeFileWizzardTest, AMakefileOfAnotherOriginIsReplacedOnlyWhenTheUserAgrees) {
  InstallTemplate();
  // Text of a makefile written by the settings dialog with default options, which the wizard
  // replaces without asking.
  const std::string own = MakefileText(TMakefileOptions());
  const std::string foreign = "all:\n\tavr-gcc -mmcu=atmega8 main.c\n";
  // Carries the wizard's template header but builds differently, so it is asked about like a
  // foreign file, with its own wording.
  const std::string wizards = "# Makefile template of the Vornkit makefile wizard, for avr-gcc and make.\n" + foreign;
  // Filled by the first case from the file it writes. Later cases rely on the "none yet" case
  // running first.
  std::string wizardsAlike;  // what this wizard writes: nothing is lost
  // Evaluating this makefile hangs make for 40 s, which gives the Escape case something to stop.
  const std::string slow = "X := $(shell sleep 40)\n" + foreign;
  const struct {
    const char* Name;
    const char* File;
    const std::string* Old;    // nullptr: no makefile yet
    // Answers are queued after the Yes to the build question, one per further box.
    std::vector<int> Answers;  // to the question; none: no question
    bool Replaced;
    bool Escape = false;  // while make is asked
  } cases[] = {
      {"none yet", "makefile", nullptr, {}, true},
      {"the settings dialog's", "makefile", &own, {}, true},
      {"the wizard's own, building the same", "makefile", &wizardsAlike, {}, true},
      {"the wizard's own, building otherwise, Yes", "makefile", &wizards, {IDYES}, true},
      {"foreign makefile, Yes", "makefile", &foreign, {IDYES}, true},
      {"foreign makefile, No", "makefile", &foreign, {IDNO}, false},
      {"foreign Makefile, Yes", "Makefile", &foreign, {IDYES}, true},
      {"foreign makefile, Escape, No", "makefile", &slow, {IDNO}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTempFolder project;
    if (c.Old) test::WriteTextFile(project.File(c.File), *c.Old);
    test::WriteTextFile(project.File("main.c"), "int main(void) { return 0; }\n");
    MessageBoxAnswers().Clear();
    // When Escape is set, the process pump asks the current input hold to stop. This stops the
    // make run used to compare the old makefile.
    const test::TEscapeWhileHeld escape(c.Escape);
    RunWizard({[&](TFormMakeWizzard& wizard) {
      NextTo(wizard, 3);
      wizard.EditSource->UserEdit(project.File("main.c"), 4);
      NextTo(wizard, 6);
      MessageBoxAnswers().Push(IDYES);  // build it
      for (int answer : c.Answers) MessageBoxAnswers().Push(answer);
      wizard.BitBtn2->Click();
      EXPECT_EQ(wizard.Done(), c.Replaced);
      // A replaced file ends the run; otherwise the wizard waits on page 6 and must be exited.
      if (c.Replaced) return;
      EXPECT_EQ(wizard.PageIndex(), 6);
      MessageBoxAnswers().Push(IDYES);  // Exit?
      wizard.BitBtn3->Click();
    }});
    std::vector<std::string> boxes;
    for (const TMessageBoxRequest& request : MessageBoxAnswers().Requests()) boxes.push_back(request.Text);
    // One build question, one box per queued answer, and a final "Exit?" when the wizard stayed
    // open.
    ASSERT_EQ(boxes.size(), 1 + c.Answers.size() + (c.Replaced ? 0 : 1));
    EXPECT_EQ(boxes[0], "Do you want to build Makefile?");
    if (c.Escape) {
      // With make stopped, the comparison cannot be made and the question says so.
      EXPECT_NE(boxes[1].find("make cannot tell what it builds (make was stopped)"), std::string::npos) << boxes[1];
    } else if (!c.Answers.empty()) {
      // With what the wizard's makefile will not do as the old one did.
      const char* origin = c.Old == &wizards ? " was written by the makefile wizard." : " was not written by Vornkit.";
      // The default part here is atmega128, while the old file compiled for atmega8; that
      // difference is the first listed change.
      EXPECT_TRUE(boxes[1].starts_with(project.File(c.File) + origin + " Replace it? The old file is kept as " +
                                       c.File +
                                       ".bak.\n\nThe new makefile will not build the same:\n- main.c: compiled "
                                       "-mmcu=atmega128 in place of -mmcu=atmega8"))
          << boxes[1];
    }
    const std::string written = test::ReadTextFile(project.File(c.File));
    // The template header shows whether the wizard's text landed in the file.
    EXPECT_EQ(written.starts_with("# Makefile template of the Vornkit makefile wizard"), c.Replaced);
    if (!c.Old) wizardsAlike = written;
    const std::string other = c.File == std::string("makefile") ? "Makefile" : "makefile";
    // The wizard writes to whichever name exists, and never adds the other spelling beside it.
    EXPECT_FALSE(std::filesystem::exists(project.File(other)));
    // A backup is made only when an existing file was replaced after the user agreed.
    const bool keptOld = c.Replaced && !c.Answers.empty();
    EXPECT_EQ(std::filesystem::exists(project.File(c.File + std::string(".bak"))), keptOld);
    if (keptOld) {
      EXPECT_EQ(test::ReadTextFile(project.File(c.File + std::string(".bak"))), *c.Old);
    }
  }
}

}  // namespace
}  // namespace vk
