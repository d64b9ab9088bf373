/*
 * Drives the makefile wizard's pages, builds and saves its makefile text, and lets the user pick
 * the source files. Each page move goes through ShowPage, which sets FPageIndex and lets
 * UpdatePage set the buttons. Arriving on page 4 reads the controls into FRun.Values and fills
 * Memo1 with the built lines. Finish copies Memo1's lines, edits included, back into FRun before
 * saving through MayReplaceMakefile. TakeMainSource records FTakenSource so that leaving page 3
 * can tell a typed main source from a picked one.
 */
#include "dialogs/MakefileWizardForm.h"

#include "services/ProjectFiles.h"
#include "dialogs/MakefileReplaceQuestion.h"
#include "dialogs/PartListBox.h"
#include "services/EnvironmentToolChain.h"
#include "platform/FilePaths.h"
#include "platform/FileSearch.h"
#include "platform/MessageBoxes.h"
#include "platform/StringLists.h"

namespace vk {

TFormMakeWizzard* FormMakeWizzard = nullptr;

namespace {

// FindFirst and FindNext answer 0 while there is a match. A match with any attribute bit outside
// attr is skipped.
void FindSourceFiles(const std::string& folder, const char* mask, int attr, TStrings& names) {
  TSearchRec rec;
  for (int found = FindFirst(JoinPath(folder, mask), attr, rec); found == 0; found = FindNext(rec)) {
    if ((rec.Attr & ~attr) != 0) continue;
    names.Add(rec.Name);
    // A large folder must not freeze the window while it is read.
    Application().ProcessMessages();
  }
  FindClose(rec);
}

}  // namespace

TFormMakeWizzard::~TFormMakeWizzard() {
  // The global is cleared only while it still points at this form, so destroying an older wizard
  // leaves a newer one's pointer in place.
  if (FormMakeWizzard == this) FormMakeWizzard = nullptr;
}

void TFormMakeWizzard::FindCSourceFiles(const std::string& folder, int attr, TStrings& names) {
  FindSourceFiles(folder, "*.c", attr, names);
}

void TFormMakeWizzard::FindAsmSourceFiles(const std::string& folder, int attr, TStrings& names) {
  FindSourceFiles(folder, "*.s", attr, names);
}

// ----- moving between the pages

void TFormMakeWizzard::ShowPage(int index) {
  // Callers keep index within 0..PageTotal-1.
  FPageIndex = index;
  PageControl1->SetActivePage(PageControl1->Pages(index));
  UpdatePage();
}

void TFormMakeWizzard::UpdatePage() {
  BitBtn1->SetEnabled(FPageIndex > 0);
  // On the last page (6) the button reads Completion, and BitBtn2Click then calls Finish instead
  // of moving on.
  BitBtn2->SetCaption(FPageIndex == PageTotal - 1 ? "&Completion" : "&Next>");
  // Next is disabled only on the sources page (3), and only while the main source is empty.
  BitBtn2->SetEnabled(FPageIndex != 3 || !EditSource->Text().empty());
  // Every arrival on the folders page builds the text anew, so edits made
  // on the makefile page are lost by going back past it.
  if (FPageIndex == 4) WriteMakefileHead();
}

void TFormMakeWizzard::FormShow(TObject*) { PageControl1->SetActivePage(PageControl1->Pages(0)); }

void TFormMakeWizzard::BitBtn1Click(TObject*) {
  if (FPageIndex > 0) ShowPage(FPageIndex - 1);
}

void TFormMakeWizzard::BitBtn2Click(TObject*) {
  // A main source typed by hand is taken as a picked one is, on leaving
  // its page: the folders page shows its folder.
  if (FPageIndex == 3 && EditSource->Text() != FTakenSource &&
      !TakeMainSource(PathFrom(GetCurrentDir(), Trim(EditSource->Text()))))
    return;
  // Reached only once page 3's typed name, if any, has been taken; a rejected name has already
  // returned, which keeps the wizard on page 3.
  if (FPageIndex < PageTotal - 1)
    ShowPage(FPageIndex + 1);
  else
    Finish();
}

void TFormMakeWizzard::BitBtn3Click(TObject*) { Close(); }

void TFormMakeWizzard::FormClose(TObject*, TCloseAction& Action) {
  // A done run (saved, or finished without saving) only hides the form. Otherwise Yes frees the
  // form and No cancels the close.
  if (FRun.Done()) {
    Action = caHide;
    return;
  }
  Action = Application().MessageBox("Exit?", "Exit message", MB_YESNO) == IDYES ? caFree : caNone;
}

// ----- the makefile

void TFormMakeWizzard::ReadValues() {
  // Each control's text is copied exactly as it stands, with no trimming.
  TMakefileWizardValues& values = FRun.Values;
  values.McuType = ComboAvrMpu->Text();
  values.HexFormat = ComboBoxIhex->Text();
  values.IncludePath = Avr_GccIncPathEdit->Text();
  values.LibraryPath = Avr_GccLibPathEdit->Text();
  values.BinPath = Avr_GccBinPathEdit->Text();
  values.CompilerFlags = Avr_GccDefaultCompilEdit->Text();
  values.AssemblerFlags = Avr_GccDefaultAsmEdit->Text();
  values.LinkerFlags = Avr_GccDefaultLinkerEdit->Text();
  values.MainSource = EditSource->Text();
  values.SourceFolder = CBUnitPath->Text();
  values.CSources = EditAddSorceC->Text();
  values.AsmSources = EditAssmbl->Text();
}

void TFormMakeWizzard::WriteMakefileHead() {
  std::string editorFolder;
  // A missing editor folder is reported, but the lines are still built with editorFolder left
  // unset.
  try {
    editorFolder = WizardEditorFolder();
  } catch (const EMakefileWizard& e) {
    ShowMessage(e.Message());
  }
  ReadValues();
  try {
    FRun.BuildLines(editorFolder);
  } catch (const EMakefileWizard& e) {
    // The run keeps no lines and will not save: the page shows nothing.
    ShowMessage(e.Message());
  }
  TStringsUpdate update(Memo1->Lines());
  Memo1->Lines().Clear();
  for (const std::string& line : FRun.Lines) Memo1->Lines().Add(line);
}

void TFormMakeWizzard::Finish() {
  // CBUnitPath is filled by TakeMainSource or typed on page 4. Without it there is no folder to
  // save the makefile in.
  if (CBUnitPath->Text().empty()) {
    ShowMessage("C Source Target File needs to be chosen!");
    return;
  }
  // Yes saves and No ends the run without writing. Cancel, or closing the box, returns, and the
  // wizard stays open.
  switch (Application().MessageBox("Do you want to build Makefile?", "Creation message", MB_YESNOCANCEL)) {
    case IDYES: {
      ReadValues();
      const TStrings& lines = Memo1->Lines();
      FRun.Lines.clear();
      // The shown text, with any edits made on page 5, replaces what BuildLines made, so the saved
      // makefile matches Memo1.
      for (int i = 0; i < lines.Count(); ++i) FRun.Lines.push_back(lines.Get(i));
      try {
        // A makefile of the user's that they keep: the wizard stays on its
        // last page, as after a failed save.
        const auto losses = [this] {
          // The query runs only when MayReplaceMakefile asks it. While it runs, the hold keeps the
          // user's input, and Escape stops make through asking.
          TMakeAsking asking;
          TMakeAskingHold hold(asking);
          // The new text FRun.Text() is compared against the source folder, with the main source
          // named from WizardMainName plus ".c".
          return MakefileReplacementLosses(FRun.Values.SourceFolder, WizardMainName(FRun.Values.MainSource) + ".c",
                                           "", FRun.Text(), &asking);
        };
        if (!FRun.Save([&](const std::string& path) { return MayReplaceMakefile(path, losses); })) return;
      } catch (const EMakefileWizard& e) {
        // Nothing was written; the wizard stays on its last page.
        ShowMessage(e.Message());
        return;
      }
      break;
    }
    case IDNO:
      // The run becomes done without saving, so the Close below only hides the form instead of
      // asking "Exit?".
      FRun.Finish();
      break;
    default:
      return;
  }
  // Reached after a save or after No. FormClose then sees a done run and hides the form.
  Close();
}

// ----- page 1: the part and the tool chain

void TFormMakeWizzard::ComboAvrMpuChange(TObject*) { TakeChosenPart(*ComboAvrMpu); }

// Parts the installed compiler cannot build C for carry a mark.
void TFormMakeWizzard::ComboAvrMpuDropDown(TObject*) { MarkPartList(*ComboAvrMpu); }

void TFormMakeWizzard::ShowChosenFolder() {
  std::string folder;
  SelectDirectory("Select a directory", "", folder);
  ShowMessage(folder);
}

void TFormMakeWizzard::Avr_GccIncPathBtnClick(TObject*) { ShowChosenFolder(); }

void TFormMakeWizzard::Avr_GccLibPathBtnClick(TObject*) { ShowChosenFolder(); }

void TFormMakeWizzard::Avr_GccBinPathBtnClick(TObject*) { ShowChosenFolder(); }

void TFormMakeWizzard::Avr_GccDefaultPathBtnClick(TObject*) {
  // A default-constructed value set gives the default folders.
  const TMakefileWizardValues defaults;
  Avr_GccIncPathEdit->SetText(defaults.IncludePath);
  Avr_GccLibPathEdit->SetText(defaults.LibraryPath);
  Avr_GccBinPathEdit->SetText(defaults.BinPath);
}

// ----- page 2: the flags

void TFormMakeWizzard::Avr_GccDefaultCompilBtnClick(TObject*) {
  Avr_GccDefaultCompilEdit->SetText(TMakefileWizardValues().CompilerFlags);
}

void TFormMakeWizzard::Avr_GccDefaultAsmBtnClick(TObject*) {
  Avr_GccDefaultAsmEdit->SetText(TMakefileWizardValues().AssemblerFlags);
}

void TFormMakeWizzard::Avr_GccDefaultLinkerBtnClick(TObject*) {
  Avr_GccDefaultLinkerEdit->SetText(TMakefileWizardValues().LinkerFlags);
}

// ----- page 3: the sources

void TFormMakeWizzard::BtnMainSourceClick(TObject*) {
  if (OpenDialog1->Execute()) TakeMainSource(OpenDialog1->FileName());
}

bool TFormMakeWizzard::TakeMainSource(const std::string& file) {
  // Worked example: "/work/blink.c" puts "/work" into CBUnitPath and "blink" into EditSource and
  // FTakenSource.
  const std::string name = ExtractFileName(file);
  if (name.empty()) {
    ShowMessage("C Source Target File needs to be chosen!");
    return false;
  }
  if (const std::string problem = SourceNameProblem(name); !problem.empty()) {
    ShowMessage(problem);
    return false;
  }
  const size_t dot = name.rfind('.');
  std::string folder = ExtractFilePath(file);
  // For "/blink.c" the folder is "/", of size 1, and it stays "/".
  if (folder.size() > 1) folder.pop_back();  // the root keeps its "/"
  CBUnitPath->SetText(folder);
  // A name with no dot, or only a leading dot, is kept whole.
  FTakenSource = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  EditSource->SetText(FTakenSource);
  return true;
}

bool TFormMakeWizzard::OpenPickPanel(TPanel* panel, TListBox* list) {
  // Without a main source there is no folder to list, so the panel stays hidden.
  if (CBUnitPath->Text().empty()) return false;
  panel->Show();
  list->Clear();
  return true;
}

void TFormMakeWizzard::BtnCSourceAddClick(TObject*) {
  if (OpenPickPanel(PanelCSourceAdd, ListBoxAddSourceC))
    FindCSourceFiles(CBUnitPath->Text(), faAnyFile, ListBoxAddSourceC->Items());
}

void TFormMakeWizzard::BtnAsmSourceAddClick(TObject*) {
  if (OpenPickPanel(PanelAsmSourceAdd, ListBoxAddSourceAsm))
    FindAsmSourceFiles(CBUnitPath->Text(), faAnyFile, ListBoxAddSourceAsm->Items());
}

void TFormMakeWizzard::TakePicked(TListBox* list, TEdit* edit, TPanel* panel) {
  // A double click with no item selected (ItemIndex -1) does nothing.
  if (list->ItemIndex() < 0) return;
  const std::string picked = list->Items().Get(list->ItemIndex());
  if (const std::string problem = SourceNameProblem(picked); !problem.empty()) {
    ShowMessage(problem);  // the list stays open for another pick
    return;
  }
  const std::string text = edit->Text();
  // Picks are joined by one space: "a.c" and then "b.c" give "a.c b.c".
  edit->SetText(text.empty() ? picked : text + " " + picked);
  panel->Hide();
}

void TFormMakeWizzard::ListBoxAddSourceCDblClick(TObject*) {
  TakePicked(ListBoxAddSourceC, EditAddSorceC, PanelCSourceAdd);
}

void TFormMakeWizzard::ListBoxAddSourceAsmDblClick(TObject*) {
  TakePicked(ListBoxAddSourceAsm, EditAssmbl, PanelAsmSourceAdd);
}

void TFormMakeWizzard::BitBtnAddCancelCClick(TObject*) { PanelCSourceAdd->Hide(); }

void TFormMakeWizzard::BitBtnAddCancelAsmClick(TObject*) { PanelAsmSourceAdd->Hide(); }

// Next follows the text alone. MouseUp and KeyUp reuse this handler so the button is updated after
// each edit gesture as well.
void TFormMakeWizzard::EditSourceChange(TObject*) { BitBtn2->SetEnabled(!EditSource->Text().empty()); }

void TFormMakeWizzard::EditSourceMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  EditSourceChange(Sender);
}

void TFormMakeWizzard::EditSourceKeyUp(TObject* Sender, uint16_t&, TShiftState) { EditSourceChange(Sender); }

}  // namespace vk
