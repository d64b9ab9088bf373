// Every kind of makefile the settings dialog and the makefile wizard write,
// built with the installed tool chain. Each row makes its project through
// the dialog or the wizard; then all rows' makes run at once, and each row
// checks make's exit status, what was linked and made, and that the memory
// report reads from the map what avr-size reads from the program.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "services/MemoryReport.h"
#include "services/SettingsStore.h"
#include "services/SharedTables.h"
#include "dialogs/EnvironmentDlg.h"
#include "services/EnvironmentToolChain.h"
#include "dialogs/MakefileWizardForm.h"
#include "services/MakefileWizardText.h"
#include "platform/Registry.h"
#include "platform/StringLists.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/platform/FontMetricsScope.h"
#include "tests/platform/FormsTestSupport.h"

namespace vk {
namespace {

// One command run in a folder; its output and exit status land in
// <Name>.log and <Name>.status there.
struct TJob {
  // The working folder of the job; make runs there, and the .log and .status files are written
  // there too, so jobs that share a folder need different Names.
  std::string Folder;
  std::string Command;
  // Jobs that share a folder across runs must use different names; otherwise a later run's log and
  // status would overwrite an earlier one's.
  std::string Name = "build";
};

// Status stays -1 when the .status file is read back empty, so a job whose recipe never reached
// its echo counts as failed.
struct TJobResult {
  int Status = -1;
  std::string Output;
};

// Runs the jobs side by side (one make -j over them all) and answers their
// results in order. Each job's make runs on its own, without the outer
// make's job slots, as the IDE runs it.
std::vector<TJobResult> RunAtOnce(const std::vector<TJob>& jobs) {
  // The driver folder holds only the outer makefile; each job writes its own output into its own
  // folder.
  test::TTempFolder driver;
  // "all" depends on one target per job, so make -j can start them together; three jobs give "all:
  // job0 job1 job2".
  std::string makefile = "all:";
  for (size_t i = 0; i < jobs.size(); ++i) makefile += " job" + std::to_string(i);
  makefile += "\n";
  for (size_t i = 0; i < jobs.size(); ++i) {
    const TJob& job = jobs[i];
    // MAKEFLAGS= and MAKELEVEL= clear what the outer make exports, so the inner make neither joins
    // its job slots nor sees itself as nested. "$$?" reaches the shell as "$?", and the trailing
    // echo records the inner status, so one failing job does not stop the others.
    makefile += "job" + std::to_string(i) + ":\n\t@cd '" + job.Folder + "' && MAKEFLAGS= MAKELEVEL= " + job.Command +
                " >" + job.Name + ".log 2>&1; echo $$? >" + job.Name + ".status\n";
  }
  test::WriteTextFile(driver.File("makefile"), makefile);
  // hardware_concurrency may answer 0 when it cannot tell, so at least two slots are kept.
  const unsigned jobSlots = std::max(2u, std::thread::hardware_concurrency());
  const test::TCommandResult run = test::RunCommand(driver.Path(), "make -j" + std::to_string(jobSlots));
  // Every recipe ends with an echo, so a nonzero status here means the driver itself failed, not
  // one of the jobs.
  EXPECT_EQ(run.Status, 0);
  std::vector<TJobResult> results;
  for (const TJob& job : jobs) {
    // Results are collected in the jobs' order, so results[i] belongs to jobs[i]; stoi ignores the
    // newline that echo leaves.
    const std::string status = test::ReadTextFile(job.Folder + "/" + job.Name + ".status");
    results.push_back({status.empty() ? -1 : std::stoi(status), test::ReadTextFile(job.Folder + "/" + job.Name + ".log")});
  }
  return results;
}

// VK_SOURCE_DIR is joined with the literal at compile time, giving the makefile template kept
// under data/.
std::string ShippedTemplate() { return VK_SOURCE_DIR "/data/makefile"; }

// Each line gets its own "\n", the last one included; an empty vector gives an empty text.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// ----- the sources the rows build

const char* const LoneMain = "#include <avr/io.h>\nint main(void) {\n  DDRB = 0xFF;\n  for (;;) {\n  }\n}\n";
// Each call goes to a function in another extra source, so the link fails unless a.c, b.cpp,
// twice.S and thrice.s are all built.
const char* const MainOfEveryKind =
    "int add_a(int x);\nint add_cpp(int x);\nunsigned char asm_twice(unsigned char x);\n"
    "unsigned char asm_thrice(unsigned char x);\nvolatile unsigned char port;\n"
    "int main(void) {\n  port = (unsigned char)add_a(add_cpp(asm_twice(asm_thrice(port))));\n  for (;;) {\n  }\n}\n";
// The same chain without the C++ function, for the wizard row, whose makefile is given no C++
// source.
const char* const MainWithoutCpp =
    "int add_a(int x);\nunsigned char asm_twice(unsigned char x);\nunsigned char asm_thrice(unsigned char x);\n"
    "volatile unsigned char port;\n"
    "int main(void) {\n  port = (unsigned char)add_a(asm_twice(asm_thrice(port)));\n  for (;;) {\n  }\n}\n";
// Initialised data and zeroed data, for the external memory choices.
const char* const MainWithData =
    "volatile char table[300] = {1, 2, 3};\nvolatile int counter;\n"
    "int main(void) {\n  for (;;) counter += table[counter & 255];\n}\n";
// Formats and reads back a float with %f; the float-printf row checks that libprintf_flt.a and
// libscanf_flt.a are linked, and the standard row checks that printf_min is absent.
const char* const MainWithPrintf =
    "#include <stdio.h>\nchar text[24];\nvolatile float value = 1.5f;\n"
    "int main(void) {\n  float read;\n  sprintf(text, \"%f\", (double)value);\n  sscanf(text, \"%f\", &read);\n"
    "  return (int)read;\n}\n";
// Waits with the delay library, which wants F_CPU and optimisation, and
// needs its board header from drv/ and the debug level from the flags.
const char* const MainWithDelay =
    "#include <avr/io.h>\n#include <util/delay.h>\n#include \"board.h\"\n"
    "#ifndef DEBUG_LEVEL\n#error DEBUG_LEVEL is not defined\n#endif\n"
    "int main(void) {\n  LED_DDR |= LED_BIT;\n  for (;;) {\n    LED_PORT ^= LED_BIT;\n    _delay_ms(250);\n  }\n}\n";
// The LED macros that MainWithDelay uses; the foreign-project rows put this file in drv/ or beside
// main.c.
const char* const BoardHeader = "#define LED_DDR DDRB\n#define LED_PORT PORTB\n#define LED_BIT (1 << 1)\n";
// Written beside main.c in every row of the first test. The names with a space and in Hangul are
// offered on the SourceAdd page and refused there, and thrice.s is compared afterwards to check
// that no build wrote over a source.
const std::map<std::string, std::string> ExtraSources = {
    {"a.c", "int add_a(int x) { return x + 1; }\n"},
    {"b.cpp", "extern \"C\" int add_cpp(int x) { return x * 3; }\n"},
    {"twice.S", ".global asm_twice\nasm_twice:\n  add r24, r24\n  ret\n"},
    {"thrice.s", ".global asm_thrice\nasm_thrice:\n  mov r25, r24\n  add r24, r24\n  add r24, r25\n  ret\n"},
    {"my a.c", "int in_a_file_make_cannot_take;\n"},
    {"한글.c", "int in_a_file_named_in_hangul;\n"},
};

// Each test gets its own registry, font metrics and editor folder, and the editor folder holds the
// shipped template that the wizard builds its lines from.
class MakefileBuildTest : public test::TFormsCase {
protected:
  // The copy is named "makefile" in EditorFolder, which is the folder ThroughWizard passes to
  // BuildLines.
  MakefileBuildTest() { std::filesystem::copy_file(ShippedTemplate(), EditorFolder.File("makefile")); }

  // The settings dialog on the project, as the setup command opens it, with
  // the editor settings of a first start: the row sets its controls, then OK.
  void ThroughDialog(const std::string& folder, const std::function<void(TEnvironmentDlg&)>& set) {
    // Deleting the editor key gives the dialog the settings of a first start, so no row inherits
    // choices an earlier row saved.
    TRegistry().DeleteKey("SOFTWARE\\ZE_VAD\\Editor");
    // An OK answer is queued only when the folder has neither spelling of a makefile, for the
    // message box the dialog raises in that case.
    if (!std::filesystem::exists(folder + "/makefile") && !std::filesystem::exists(folder + "/Makefile"))
      MessageBoxAnswers().Push(IDOK);
    // The unique_ptr ends the form after each pass, so a second ThroughDialog on the same folder
    // reads the makefile afresh.
    std::unique_ptr<TEnvironmentDlg> dialog(NewForm<TEnvironmentDlg>(&Application()));
    dialog->SetProject(folder + "/", "main.c");
    dialog->Show();
    set(*dialog);
    // Clicking OK writes the makefile; any message box this raises takes its answer from
    // MessageBoxAnswers, which the row's set function may have filled.
    dialog->OKBtn->Click();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
  }

  // A wizard run with the values of its pages, saved.
  void ThroughWizard(const std::string& folder, const std::function<void(TMakefileWizardValues&)>& set) {
    // The main source and folder are set before the row's function, so a row can still override
    // them.
    TMakefileWizardRun run;
    run.Values.MainSource = "main";
    run.Values.SourceFolder = folder;
    set(run.Values);
    // The lines are built from the template in EditorFolder and then saved; Save comes after
    // BuildLines.
    run.BuildLines(EditorFolder.Path());
    run.Save();
  }

  // Picks the file in the row's list of the SourceAdd page, as a double click.
  static void Pick(TButton* add, TListBox* list, const std::string& name) {
    add->Click();
    list->UserSelect(list->Items().IndexOf(name));
    list->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  }

  // The scopes last for one test each, and the temporary editor folder is removed with the
  // fixture.
  test::TRegistryScope Registry;
  test::TFontMetricsScope Metrics;
  test::TTempFolder EditorFolder;
};

// One row of the first test: how its makefile comes about and what its build must show.
struct TBuildRow {
  const char* Name;
  const char* Main;  // main.c; the extra sources lie beside it in every row
  // Runs serially before any build, since it drives the dialog and the registry; it may also fill
  // the value OwnFlash points at.
  std::function<void(const std::string& folder)> WriteMakefile;
  const char* Part;                  // the part the memory report reads the sizes of
  std::vector<std::string> Objects;  // linked: the map names them
  // Paths relative to the project folder; only their existence is checked.
  std::vector<std::string> Made;     // files the build leaves
  std::vector<std::string> Said;     // texts of make's output
  // Texts that must not occur anywhere in make's output.
  std::vector<std::string> Unsaid;
  // Checked only on output lines that begin with "avr-gcc -c ", so the makefile must echo its
  // compile commands.
  std::vector<std::string> EveryCompile = {};  // texts every avr-gcc -c command carries
  // A pointer, because the flash is measured when WriteMakefile runs, after the rows array is
  // built; the check reads it only after the builds.
  const uint64_t* OwnFlash = nullptr;           // the flash the project's own makefile filled, to come near
};

// A foreign project's own build, made and cleaned again: the flash it filled.
uint64_t OwnBuildFlash(const std::string& folder) {
  // The foreign project must build with its own makefile, or the comparison would mean nothing.
  const test::TCommandResult own = test::RunCommand(folder, "make");
  EXPECT_EQ(own.Status, 0) << ::testing::PrintToString(own.Lines);
  std::map<std::string, uint64_t> sections = test::AvrSectionSizes(folder);
  EXPECT_EQ(test::RunCommand(folder, "make clean").Status, 0);
  return sections[".text"] + sections[".data"];
}

TEST_F(MakefileBuildTest, EveryChoiceOfTheDialogAndTheWizardBuilds) {
  VK_REQUIRE_AVR_TOOL_CHAIN();
  // The path of the real avr-size, found by the shell; at(0) throws if the shell finds none.
  const std::string sizeProgram = test::RunCommand("/", "command -v avr-size").Lines.at(0);
  test::TTempFolder binFolder;
  // A bin folder whose avr-size leaves a trace before it runs the real one.
  test::WriteTextFile(binFolder.File("avr-size"), "#!/bin/sh\ntouch bin-path-used\nexec " + sizeProgram + " \"$@\"\n");
  // The script must be executable for make to run it through BinPath.
  std::filesystem::permissions(binFolder.File("avr-size"), std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  // CRLF line endings, appended to a dialog-written makefile; the row checks that a later dialog
  // pass in user-makefile mode leaves the whole text untouched.
  const char* const handRule = "\r\nall: handmade.txt\r\nhandmade.txt:\r\n\techo made by hand >$@\r\n";
  // The makefile written through the dialog, the part picked from its list.
  auto dialogWith = [this](const char* part, std::function<void(TEnvironmentDlg&)> set) {
    return [this, part, set](const std::string& folder) {
      ThroughDialog(folder, [&](TEnvironmentDlg& d) {
        d.McuTypeComboBox->UserSelect(IndexOfMcu(part));
        set(d);
      });
    };
  };

  // A project that builds with its own Makefile (its board header in a
  // folder of its own), built so first, then replaced through the dialog.
  uint64_t commandFlash = 0, plainFlash = 0;
  // The board folder is created before the header and the Makefile are written; the own build runs
  // next, then the dialog replaces the Makefile.
  auto foreignReplaced = [this](const char* boardFolder, const char* makefile, uint64_t& ownFlash,
                                std::function<void(TEnvironmentDlg&)> set) {
    return [this, boardFolder, makefile, &ownFlash, set](const std::string& folder) {
      std::filesystem::create_directories(folder + "/" + boardFolder);
      test::WriteTextFile(folder + "/" + boardFolder + "/board.h", BoardHeader);
      test::WriteTextFile(folder + "/Makefile", makefile);
      ownFlash = OwnBuildFlash(folder);
      ThroughDialog(folder, [&](TEnvironmentDlg& d) {
        set(d);
        // Queued after the row's own settings, for the replace question that OK raises on a
        // foreign makefile.
        MessageBoxAnswers().Push(IDYES);  // replace it
      });
    };
  };
  // Each row's makefile is written in turn; all are built together further down.
  const TBuildRow rows[] = {
      {"dialog: C, C++, .S and .s sources picked on the SourceAdd page", MainOfEveryKind,
       dialogWith("atmega128",
                  [](TEnvironmentDlg& d) {
                    // a.c is taken plainly; the OK pushed next answers the refusal that "my a.c"
                    // raises.
                    Pick(d.BtnCSourceAdd, d.ListBoxAddSourceC, "a.c");
                    MessageBoxAnswers().Push(IDOK);
                    Pick(d.BtnCSourceAdd, d.ListBoxAddSourceC, "my a.c");
                    // find returning 0 means the message begins with this text, not merely
                    // contains it.
                    EXPECT_EQ(MessageBoxAnswers().Requests().back().Text.find("make cannot take the file name"), 0u);
                    MessageBoxAnswers().Push(IDOK);
                    Pick(d.BtnCSourceAdd, d.ListBoxAddSourceC, "한글.c");
                    EXPECT_EQ(MessageBoxAnswers().Requests().back().Text.find("make cannot take the file name"), 0u);
                    EXPECT_TRUE(d.PanelCSourceAdd->Visible()) << "the list stays open for another pick";
                    Pick(d.BtnCppSourceAdd, d.ListBoxAddSourceCpp, "b.cpp");
                    Pick(d.BtnAsmSourceAdd, d.ListBoxAddSourceAsm, "twice.S");
                    Pick(d.BtnAsmSourceAdd, d.ListBoxAddSourceAsm, "thrice.s");
                    // Only a.c reached the field: the two refused names were not added.
                    EXPECT_EQ(d.McuCAddSourceEdit->Text(), "a.c");
                    // Assembler picks of both cases go into one field, joined by a space in the
                    // order picked.
                    EXPECT_EQ(d.McuAsmAddSourceEdit->Text(), "twice.S thrice.s");
                  }),
       "atmega128", {"main.o", "a.o", "b.o", "twice.o", "thrice.o"},
       {"main.hex", "twice.lst", "thrice.lst", "b.lst"}, {"-mmcu=atmega128"}, {}},
      {"dialog: external RAM for variables and heap", MainWithData,
       dialogWith("atmega128", [](TEnvironmentDlg& d) { d.ExtMemoryOptionsRadioGroup->Buttons(1)->SetChecked(true); }),
       "atmega128", {"main.o"}, {"main.hex"}, {"-Tdata=0x801100"}, {}},
      {"dialog: external RAM for the heap only", MainWithData,
       dialogWith("atmega128", [](TEnvironmentDlg& d) { d.ExtMemoryOptionsRadioGroup->Buttons(2)->SetChecked(true); }),
       "atmega128", {"main.o"}, {"main.hex"}, {"__heap_start=0x801100"}, {}},
      {"dialog: an object folder, after an empty one was refused", LoneMain,
       [&](const std::string& folder) {
         // The object folder is emptied first, to check that OK refuses it before anything is
         // written.
         ThroughDialog(folder, [&](TEnvironmentDlg& d) {
           d.McuTypeComboBox->UserSelect(IndexOfMcu("atmega16"));
           d.ObjDirEdit->SetText("");
           // The refused OK throws and writes no makefile; the later OK in ThroughDialog writes it
           // with "obj".
           EXPECT_THROW(d.OKBtn->Click(), EMakefileValue);
           EXPECT_FALSE(std::filesystem::exists(folder + "/makefile"));
           d.ObjDirEdit->SetText("obj");
         });
       },
       "atmega16", {"obj/main.o"}, {"obj/main.o", "obj/main.lst", "main.hex"}, {}, {" /main.o"}},
      {"dialog: floating-point printf and scanf, a part typed in capitals", MainWithPrintf,
       [&](const std::string& folder) {
         ThroughDialog(folder, [](TEnvironmentDlg& d) {
           // The part is typed in capitals; the makefile's compile commands must carry it in lower
           // case.
           d.McuTypeComboBox->UserEdit("ATmega16");
           d.PrintfOptionsRadioGroup->Buttons(1)->SetChecked(true);
           d.ScanfOptionsRadioGroup->Buttons(1)->SetChecked(true);
         });
       },
       "atmega16", {"main.o", "libprintf_flt.a", "libscanf_flt.a"}, {"main.hex"}, {"-mmcu=atmega16 "}, {}},
      {"dialog: standard printf and scanf with the boot loader's lines", MainWithPrintf,
       dialogWith("atmega128",
                  [](TEnvironmentDlg& d) {
                    // Both boot-loader default buttons are pressed; the linker line must carry the
                    // section start, and the standard printf must not be the minimal one.
                    d.LinkOptBootDefaultBtn->Click();
                    d.PrinterOptBootDefaultBtn->Click();
                  }),
       "atmega128", {"main.o"}, {"main.hex"}, {"--section-start=.text=0x1E000"}, {"printf_min"}},
      {"dialog: a user makefile with a rule added by hand", LoneMain,
       [&](const std::string& folder) {
         // The first pass writes the makefile; the hand rule is then appended; the second pass
         // switches to the user's makefile.
         dialogWith("atmega8", [](TEnvironmentDlg&) {})(folder);
         std::string makefile = test::ReadTextFile(folder + "/makefile") + handRule;
         test::WriteTextFile(folder + "/makefile", makefile);
         ThroughDialog(folder, [](TEnvironmentDlg& d) {
           d.RadioGroupMakeFile->Buttons(1)->SetChecked(true);
           d.CBSmartTab->SetChecked(true);
           d.McuCAddSourceEdit->SetText("a.c");
         });
         // In user-makefile mode the OK leaves the makefile as it was, hand rule and CRLF
         // included, but still writes AddFile.ini and saves the choice as 0.
         EXPECT_EQ(test::ReadTextFile(folder + "/makefile"), makefile);
         EXPECT_TRUE(std::filesystem::exists(folder + "/AddFile.ini"));
         EXPECT_EQ(TSettingsReader("Editor").Integer("AutoMakefileCreateBool"), 0);
       },
       "atmega8", {"main.o"}, {"main.hex", "handmade.txt"}, {"echo made by hand"}, {}},
      // make cannot tell what it builds: the fields keep their values but
      // for the part, which shows as unknown, and the question says so.
      {"dialog: a makefile of the user's that sets only the part, replaced", LoneMain,
       [&](const std::string& folder) {
         // A makefile the dialog can read only the part from: the test expects the part field
         // empty and the compiler options at their defaults.
         test::WriteTextFile(folder + "/makefile", "MCU = atmega8\r\n");
         ThroughDialog(folder, [](TEnvironmentDlg& d) {
           EXPECT_EQ(d.McuTypeComboBox->Text(), "");
           EXPECT_EQ(test::LinesOf(d.CompilerOptionsMemo->Lines()), MakefileDefaults::CompilerOptions());
           d.McuTypeComboBox->UserSelect(IndexOfMcu("atmega8"));
           MessageBoxAnswers().Push(IDYES);  // replace it
         });
         // The question raised on OK must say why the makefile is being replaced.
         EXPECT_NE(MessageBoxAnswers().Requests().back().Text.find("make cannot tell what it builds"), std::string::npos);
         // The replaced makefile is kept as makefile.bak with its text unchanged.
         EXPECT_EQ(test::ReadTextFile(folder + "/makefile.bak"), "MCU = atmega8\r\n");
       },
       "atmega8", {"main.o"}, {"main.hex", "main.map"}, {"-mmcu=atmega8 ", "-funsigned-char"}, {}},
      {"dialog: a Makefile built from its own variables, replaced", LoneMain,
       [&](const std::string& folder) {
         // The default goal sets MCU_TARGET per target to atmega328p, so the dialog must read the
         // part the build really uses, not the global atmega168.
         const std::string foreign =
             "PRG = demo\nOBJ = main.o\nMCU_TARGET = atmega168\nOPTIMIZE = -O2\nDEFS =\nCC = avr-gcc\n"
             "override CFLAGS = -g -Wall $(OPTIMIZE) -mmcu=$(MCU_TARGET) $(DEFS)\n"
             "override LDFLAGS = -Wl,-Map,$(PRG).map\nall: target328\ntarget328: MCU_TARGET = atmega328p\n"
             "target328: $(PRG).elf\n$(PRG).elf: $(OBJ)\n\t$(CC) $(CFLAGS) $(LDFLAGS) -o $@ $^\n"
             "clean:\n\trm -f *.o *.elf *.map\n";
         test::WriteTextFile(folder + "/Makefile", foreign);
         // The foreign Makefile must build and clean on its own before the dialog reads it.
         const test::TCommandResult own = test::RunCommand(folder, "make && make clean");
         EXPECT_EQ(own.Status, 0) << ::testing::PrintToString(own.Lines);
         ThroughDialog(folder, [](TEnvironmentDlg& d) {
           EXPECT_EQ(d.McuTypeComboBox->Text(), "atmega328p");
           EXPECT_EQ(test::LinesOf(d.CompilerOptionsMemo->Lines()),
                     (std::vector<std::string>{"$(CDEFS)", "-g$(DEBUG)", "-Wall", "-O$(OPT)"}));
           EXPECT_EQ(d.McuOptimizComboBox->Text(), "2");
           EXPECT_EQ(d.McuFrqComboBox->Text(), "") << "the build defines no F_CPU";
           EXPECT_EQ(test::LinesOf(d.LinkerOptionsMemo->Lines()),
                     std::vector<std::string>{"-Wl,-Map=$(TARGET).map,--cref"});
           MessageBoxAnswers().Push(IDYES);  // replace it
         });
         // The backup keeps the original capitalisation of "Makefile" in its name.
         EXPECT_EQ(test::ReadTextFile(folder + "/Makefile.bak"), foreign);
       },
       "atmega328p", {"main.o"}, {"main.hex", "main.map"}, {}, {"-mmcu= ", "-DF_CPU", "-funsigned-char"},
       {"-mmcu=atmega328p ", "-O2 ", "-Wall "}},
      {"dialog: a Makefile whose compile command variable holds the fields, replaced", MainWithDelay,
       foreignReplaced("drv",
                       "DEVICE = atmega8\nF_CPU = 16000000\nCFLAGS = -Idrv -I. -DDEBUG_LEVEL=0\nOBJECTS = main.o\n"
                       "COMPILE = avr-gcc -Wall -Os -DF_CPU=$(F_CPU) $(CFLAGS) -mmcu=$(DEVICE)\n"
                       "all: main.hex\n.c.o:\n\t$(COMPILE) -c $< -o $@\nmain.elf: $(OBJECTS)\n"
                       "\t$(COMPILE) -o main.elf $(OBJECTS)\nmain.hex: main.elf\n"
                       "\tavr-objcopy -j .text -j .data -O ihex main.elf main.hex\n"
                       "clean:\n\trm -f main.hex main.elf $(OBJECTS)\n",
                       commandFlash,
                       [](TEnvironmentDlg& d) {
                         EXPECT_EQ(d.McuTypeComboBox->Text(), "atmega8");
                         EXPECT_EQ(d.McuFrqComboBox->Text(), "16000000");
                         EXPECT_EQ(d.McuOptimizComboBox->Text(), "s");
                         EXPECT_EQ(d.McuIoptionEdit->Text(), "-Idrv");
                       }),
       "atmega8", {"main.o"}, {"main.hex", "main.map"}, {}, {"F_CPU not defined", "optimizations disabled"},
       {"-mmcu=atmega8 ", "-Os ", "-DF_CPU=16000000 ", "-Wall ", "-Idrv ", "-DDEBUG_LEVEL=0"}, &commandFlash},
      {"dialog: a plain example's CFLAGS, replaced, another frequency chosen", MainWithDelay,
       foreignReplaced(".",
                       "CC = avr-gcc\nMCU = atmega16\nCFLAGS = -g -Wall -Os -DDEBUG_LEVEL=1 -DF_CPU=1000000UL -mmcu=$(MCU)\n"
                       "all: main.elf\nmain.elf: main.o\n\t$(CC) $(CFLAGS) -o $@ $^\nclean:\n\trm -f main.elf main.o\n",
                       plainFlash,
                       [](TEnvironmentDlg& d) {
                         EXPECT_EQ(d.McuFrqComboBox->Text(), "1000000");
                         EXPECT_EQ(d.McuOptimizComboBox->Text(), "s");
                         d.McuFrqComboBox->UserEdit("8000000");
                       }),
       "atmega16", {"main.o"}, {"main.hex", "main.map"}, {}, {"F_CPU not defined", "optimizations disabled"},
       {"-mmcu=atmega16 ", "-Os ", "-DF_CPU=8000000UL ", "-Wall ", "-DDEBUG_LEVEL=1"}, &plainFlash},
      {"wizard: C, .S and .s sources, a capitalised part, the default folders", MainWithoutCpp,
       [&](const std::string& folder) {
         // A wizard row: the part in mixed case, two assembler sources and no object or bin
         // folder.
         ThroughWizard(folder, [](TMakefileWizardValues& v) {
           v.McuType = "at90CAN128";
           v.CSources = "a.c";
           v.AsmSources = "twice.S thrice.s";
         });
       },
       "at90can128", {"main.o", "a.o", "twice.o", "thrice.o"}, {"main.hex"}, {"-mmcu=at90can128"}, {"WinAvr"}},
      {"wizard: a bin folder and a library folder that exist", LoneMain,
       [&](const std::string& folder) {
         // The bin folder is the wrapper folder made above, so "bin-path-used" appears only if the
         // makefile calls avr-size through BinPath.
         ThroughWizard(folder, [&](TMakefileWizardValues& v) {
           v.McuType = "atmega644P";
           v.BinPath = binFolder.Path();
           v.LibraryPath = "/usr/lib/avr/lib";
         });
       },
       "atmega644p", {"main.o"}, {"main.hex", "bin-path-used"}, {"-L/usr/lib/avr/lib"}, {}},
  };

  // unique_ptr keeps each TTempFolder at a fixed address while the vector grows, so every folder
  // lives until the checks end.
  std::vector<std::unique_ptr<test::TTempFolder>> folders;
  std::vector<TJob> jobs;
  for (const TBuildRow& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::string& folder = folders.emplace_back(std::make_unique<test::TTempFolder>())->Path();
    test::WriteTextFile(folder + "/main.c", row.Main);
    for (const auto& [name, text] : ExtraSources) test::WriteTextFile(folder + "/" + name, text);
    // The makefiles are written one at a time, since the dialog shares the registry and the
    // message-box queue; only the builds run in parallel.
    row.WriteMakefile(folder);
    jobs.push_back({folder, "make"});
  }
  const std::vector<TJobResult> results = RunAtOnce(jobs);

  for (size_t i = 0; i < std::size(rows); ++i) {
    const TBuildRow& row = rows[i];
    const std::string& folder = jobs[i].Folder;
    SCOPED_TRACE(row.Name);
    // ASSERT leaves the whole test body, so a failed build stops the checks of every row after it.
    ASSERT_EQ(results[i].Status, 0) << results[i].Output;
    for (const std::string& text : row.Said) EXPECT_NE(results[i].Output.find(text), std::string::npos) << text;
    for (const std::string& text : row.Unsaid) EXPECT_EQ(results[i].Output.find(text), std::string::npos) << text;
    for (const std::string& file : row.Made) EXPECT_TRUE(std::filesystem::exists(folder + "/" + file)) << file;
    std::istringstream output(results[i].Output);
    int compiles = 0;
    for (std::string line; std::getline(output, line);) {
      // Only echoed compile commands are checked; the link and other lines are skipped.
      if (!line.starts_with("avr-gcc -c ")) continue;
      ++compiles;
      for (const std::string& text : row.EveryCompile) EXPECT_NE(line.find(text), std::string::npos) << text << " in " << line;
    }
    // A row that lists compile texts must have at least one compile line, or its checks would pass
    // on no lines at all.
    EXPECT_TRUE(row.EveryCompile.empty() || compiles > 0);
    EXPECT_EQ(test::ReadTextFile(folder + "/thrice.s"), ExtraSources.at("thrice.s")) << "a source was overwritten";
    // The map is read as text; each linked object must be named somewhere in it.
    const std::string map = test::ReadTextFile(folder + "/main.map");
    for (const std::string& object : row.Objects) EXPECT_NE(map.find(object), std::string::npos) << object;

    std::map<std::string, uint64_t> sections = test::AvrSectionSizes(folder);
    // The report parses the map for the row's part; its flash, SRAM and EEPROM must equal the sums
    // of the sections avr-size reads.
    const TMemoryReport report = ComputeMemoryReport(LinkerMapPath(folder, "main.c"), row.Part);
    ASSERT_TRUE(report.MapLoaded);
    EXPECT_GT(report.Flash.Bytes, 0u);
    EXPECT_EQ(report.Flash.Bytes, sections[".text"] + sections[".data"]);
    EXPECT_EQ(report.Sram.Bytes, sections[".data"] + sections[".bss"] + sections[".noinit"]);
    EXPECT_EQ(report.Eeprom.Bytes, sections[".eeprom"]);
    if (row.OwnFlash) {
      // The replacing build must be within a quarter of the own build's flash: 200 bytes of own
      // flash allows 150 to 250.
      EXPECT_NEAR(double(sections[".text"] + sections[".data"]), double(*row.OwnFlash), *row.OwnFlash * 0.25);
    }
  }
}

// Every object and the program of a build, by their names in the folder.
std::vector<std::string> ObjectsAndProgram(const std::string& folder) {
  // main.elf is always listed; the search is recursive, so objects in obj/ come out as
  // "obj/main.o".
  std::vector<std::string> files{"main.elf"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".o") files.push_back(std::filesystem::relative(entry.path(), folder).string());
  return files;
}

// A project built for atmega8, then its part changed to atmega16 where the
// settings dialog or the wizard wrote the makefile, and built again: either
// by make alone (the objects depend on the makefile), or by make clean and
// make with the makefile's time set back before the first build (as a copy
// restored with its time would have it), so that clean alone must take every
// object and listing away. Every object of the new program is made for the new part,
// and the sources' warnings come again.
TEST_F(MakefileBuildTest, AChangeOfThePartRebuildsEveryObject) {
  // Each row builds twice, first for atmega8 and then for atmega16, and the second build's objects
  // are checked.
  VK_REQUIRE_AVR_TOOL_CHAIN();
  const std::map<std::string, std::string> sources = {
      {"a.c", "int add_a(int x) {\n  int unused_in_c;\n  return x + 1;\n}\n"},
      {"c2.cpp", "extern \"C\" int add_cpp(int x) {\n  int unused_in_cpp;\n  return x * 3;\n}\n"},
      // A vector of its own: an object of the old part's vector table would
      // clash with it.
      {"twice.S", ".global asm_twice, __vector_2\nasm_twice:\n  add r24, r24\n  ret\n__vector_2:\n  reti\n"}};
  const char* const callsAll =
      "int add_a(int x);\nint add_cpp(int x);\nunsigned char asm_twice(unsigned char x);\nvolatile unsigned char port;\n"
      "int main(void) {\n  port = (unsigned char)add_a(add_cpp(asm_twice(port)));\n  for (;;) {\n  }\n}\n";
  const char* const callsC =  // the wizard's makefile builds no C++
      "int add_a(int x);\nunsigned char asm_twice(unsigned char x);\nvolatile unsigned char port;\n"
      "int main(void) {\n  port = (unsigned char)add_a(asm_twice(port));\n  for (;;) {\n  }\n}\n";
  // The first pass sets the object folder and picks the sources; later passes change only the
  // part, which finds the sources already in the field.
  auto dialogFor = [this](const char* objDir) {
    return [this, objDir](const std::string& folder, const char* part) {
      ThroughDialog(folder, [&](TEnvironmentDlg& d) {
        d.McuTypeComboBox->UserSelect(IndexOfMcu(part));
        if (d.McuCAddSourceEdit->Text().empty()) {  // the first time
          d.ObjDirEdit->SetText(objDir);
          Pick(d.BtnCSourceAdd, d.ListBoxAddSourceC, "a.c");
          Pick(d.BtnCppSourceAdd, d.ListBoxAddSourceCpp, "c2.cpp");
          Pick(d.BtnAsmSourceAdd, d.ListBoxAddSourceAsm, "twice.S");
        }
      });
    };
  };
  // The wizard writes its makefile afresh on each pass, so every value is set each time.
  auto wizard = [this](const std::string& folder, const char* part) {
    ThroughWizard(folder, [&](TMakefileWizardValues& v) {
      v.McuType = part;
      v.CSources = "a.c";
      v.AsmSources = "twice.S";
    });
  };
  // Clean decides whether make clean runs between the two builds.
  const struct {
    const char* Name;
    std::function<void(const std::string& folder, const char* part)> WriteMakefile;
    const char* Main;
    bool Clean;
    std::vector<std::string> Warnings;  // in the second build's output
  } rows[] = {
      {"dialog, make again", dialogFor("."), callsAll, false, {"a.c:2:7: warning", "c2.cpp:2:7: warning"}},
      {"dialog, make clean", dialogFor("."), callsAll, true, {"a.c:2:7: warning", "c2.cpp:2:7: warning"}},
      {"dialog with an object folder, make again", dialogFor("obj"), callsAll, false,
       {"a.c:2:7: warning", "c2.cpp:2:7: warning"}},
      {"dialog with an object folder, make clean", dialogFor("obj"), callsAll, true,
       {"a.c:2:7: warning", "c2.cpp:2:7: warning"}},
      {"wizard, make again", wizard, callsC, false, {"a.c:2:7: warning"}},
      {"wizard, make clean", wizard, callsC, true, {"a.c:2:7: warning"}},
  };

  std::vector<std::unique_ptr<test::TTempFolder>> folders;
  std::vector<TJob> first, clean, again;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::string& folder = folders.emplace_back(std::make_unique<test::TTempFolder>())->Path();
    test::WriteTextFile(folder + "/main.c", row.Main);
    for (const auto& [name, text] : sources) test::WriteTextFile(folder + "/" + name, text);
    // The first build's logs are named "first", so the later "clean" and "again" logs do not
    // replace them.
    row.WriteMakefile(folder, "atmega8");
    first.push_back({folder, "make", "first"});
  }
  for (const TJobResult& result : RunAtOnce(first)) ASSERT_EQ(result.Status, 0) << result.Output;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::string& folder = folders[i]->Path();
    // The part is rewritten for every row, whether or not that row cleans afterwards.
    rows[i].WriteMakefile(folder, "atmega16");
    if (rows[i].Clean) {
      // As old as the sources, which are older than every object.
      std::filesystem::last_write_time(folder + "/makefile", std::filesystem::last_write_time(folder + "/main.c"));
      clean.push_back({folder, "make clean", "clean"});
    }
    again.push_back({folder, "make", "again"});
  }
  for (const TJobResult& result : RunAtOnce(clean)) ASSERT_EQ(result.Status, 0) << result.Output;
  // After clean, no object or listing may remain anywhere in the folder, obj/ included.
  for (const TJob& job : clean) {
    SCOPED_TRACE(job.Folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(job.Folder))
      EXPECT_TRUE(entry.path().extension() != ".o" && entry.path().extension() != ".lst") << entry.path();
  }
  // Rows without Clean get no cleaning, so make alone must find its objects older than the
  // rewritten makefile.
  const std::vector<TJobResult> results = RunAtOnce(again);

  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].Name);
    ASSERT_EQ(results[i].Status, 0) << results[i].Output;
    // The unused-variable warnings show that the C and C++ sources really compiled again.
    for (const std::string& warning : rows[i].Warnings)
      EXPECT_NE(results[i].Output.find(warning), std::string::npos) << warning;
    const std::string& folder = folders[i]->Path();
    const std::vector<std::string> files = ObjectsAndProgram(folder);
    // main.elf plus main, a, c2 and twice objects makes 5; the wizard row has no c2.o, so 4.
    EXPECT_EQ(files.size(), rows[i].Main == callsAll ? 5u : 4u) << ::testing::PrintToString(files);
    const std::map<std::string, std::string> architectures = test::AvrArchitectures(folder, files);
    // Each file must show the new part's architecture; at throws when a file is missing from the
    // answer.
    EXPECT_EQ(architectures.at("main.elf"), "avr:5");
    for (const std::string& file : files) EXPECT_EQ(architectures.at(file), "avr:5") << file;
  }
}

// Each part of the dialog's and the wizard's lists, picked there, written
// into their makefiles and compiled from a one-line source: the parts
// avr-gcc compiles C for compile, the parts marked as assembler only
// assemble, and the parts marked as unknown do not compile.
TEST_F(MakefileBuildTest, EveryPartOfBothListsCompilesOrIsMarked) {
  // The forms are made only for their part lists; no makefile is written through them.
  VK_REQUIRE_AVR_TOOL_CHAIN();
  std::unique_ptr<TEnvironmentDlg> dialog(NewForm<TEnvironmentDlg>(&Application()));
  std::unique_ptr<TFormMakeWizzard> wizard(NewForm<TFormMakeWizzard>(&Application()));
  TStringList templateLines;
  // The wizard's makefile lines are built from the shipped template, loaded once for every part.
  templateLines.LoadFromFile(ShippedTemplate());
  // The part a list names and the makefile written for it.
  auto dialogMakefile = [](const std::string& part) {
    TMakefileOptions options;
    options.McuType = part;
    options.Target = "main";
    return MakefileText(options);
  };
  auto wizardMakefile = [&](const std::string& part) {
    TMakefileWizardValues values;
    values.McuType = part;
    values.MainSource = "main";
    return Text(WizardMakefileLines(templateLines, values));
  };
  const struct {
    const char* Name;
    TComboBox* List;
    std::function<std::string(const std::string&)> Makefile;
  } lists[] = {{"dialog", dialog->McuTypeComboBox, dialogMakefile}, {"wizard", wizard->ComboAvrMpu, wizardMakefile}};

  struct TPart {
    std::string List, Name;
    TPartSupport Support;
    size_t Compile, Assemble;  // their jobs
  };
  std::vector<TPart> parts;
  std::vector<std::unique_ptr<test::TTempFolder>> folders;
  std::vector<TJob> jobs;
  for (const auto& list : lists) {
    // The list shows its marks only after it has been opened once, so it is opened and closed
    // before its items are read.
    list.List->DropDown();  // marks the list
    list.List->CloseUp();
    std::set<std::string> seen;  // the dialog's list names a few parts twice
    for (int i = 0; i < list.List->Items().Count(); ++i) {
      const std::string item = list.List->Items().Get(i);
      const std::string part = PartOfListItem(item);
      const TPartSupport support = PartSupport(part);
      SCOPED_TRACE(std::string(list.Name) + " " + item);
      // A marked item carries text beyond the part name, which PartOfListItem strips, so item and
      // part differ exactly for parts that do not compile.
      EXPECT_EQ(item == part, support == psCompiles) << "marked exactly when avr-gcc cannot compile C for it";
      if (support != psCompiles) MessageBoxAnswers().Push(IDOK);
      list.List->UserSelect(i);
      EXPECT_EQ(list.List->Text(), part);
      if (support != psCompiles) {
        EXPECT_EQ(MessageBoxAnswers().Requests().back().Text, PartSupportMessage(part));
      }
      // A part listed twice is still selected and checked, but built only once.
      if (!seen.insert(part).second) continue;

      const std::string& folder = folders.emplace_back(std::make_unique<test::TTempFolder>())->Path();
      test::WriteTextFile(folder + "/makefile", list.Makefile(list.List->Text()));
      test::WriteTextFile(folder + "/main.c", "int main(void) { return 0; }\n");
      // Compile and Assemble both take the index of the job pushed next; Assemble moves on only
      // for assembler-only parts.
      parts.push_back({list.Name, part, support, jobs.size(), jobs.size()});
      jobs.push_back({folder, "make main.o", "c"});
      // Assembler-only parts must still assemble, so they also get a one-instruction source built
      // through make.
      if (support == psAssemblerOnly) {
        test::WriteTextFile(folder + "/start.S", "nop\n");
        parts.back().Assemble = jobs.size();
        jobs.push_back({folder, "make start.o", "asm"});
      }
    }
  }
  const std::vector<TJobResult> results = RunAtOnce(jobs);

  for (const TPart& part : parts) {
    const TJobResult& c = results[part.Compile];
    const TJobResult& assembler = results[part.Assemble];
    SCOPED_TRACE(part.List + " " + part.Name);
    // Lower-casing the part means a list entry in capitals must reach avr-gcc in lower case.
    std::string lowerCase = part.Name;
    for (char& letter : lowerCase) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    EXPECT_NE(c.Output.find("-mmcu=" + lowerCase + " "), std::string::npos) << c.Output;
    switch (part.Support) {
      case psCompiles:
        EXPECT_EQ(c.Status, 0) << c.Output;
        break;
      case psAssemblerOnly:
        EXPECT_NE(c.Status, 0);
        EXPECT_EQ(assembler.Status, 0) << assembler.Output;
        break;
      // An unknown part fails to compile, and its output names specs- followed by the part.
      case psUnknown:
        EXPECT_NE(c.Status, 0);
        EXPECT_NE(c.Output.find("specs-" + lowerCase), std::string::npos) << c.Output;
        break;
    }
  }
}

}  // namespace
}  // namespace vk
