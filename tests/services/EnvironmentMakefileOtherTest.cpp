// Makefiles of another origin taken into the settings dialog's options and
// written back in the dialog's format: make's dry run of the new file runs
// the old one's compiles and link option by option, or the replacement
// question names what it does not; built, both make programs of the same
// bytes where it names nothing that changes them.

#include "services/EnvironmentMakefileOther.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "services/EnvironmentMakefile.h"
#include "services/EnvironmentMakefileReplace.h"
#include "tests/services/ServicesTestSupport.h"

namespace vk {
namespace {

// A file of a row's project: its name relative to the project folder, which may lead into
// subfolders or, through ../, out of it, and its full text.
struct TFile {
  std::string Name, Text;
};

// The bytes of a program as they go into the part's flash (avr-objcopy
// -O binary); "" when there is none.
std::string ProgramBytes(const std::string& folder, const std::string& program) {
  // The program path is quoted for the shell. A nonzero status from avr-objcopy yields "", which
  // the caller treats as no program.
  if (test::RunCommand(folder, "avr-objcopy -O binary '" + program + "' program.bin").Status != 0) return "";
  // program.bin is written into the given folder and read back whole.
  return test::ReadTextFile(folder + "/program.bin");
}

const char* const LedSource = "#include <avr/io.h>\nvoid led(void) { DDRB |= 1; PORTB ^= 1; }\n";
// MainSource calls led() from LedSource, so a program is only made when both sources are compiled
// and linked together.
const char* const MainSource =
    "#include <avr/io.h>\nvoid led(void);\nint main(void) {\n  for (;;) led();\n}\n";

// The main program and its LED source, linked and compiled by the
// commands given, and the rest of the makefile.
std::vector<TFile> Blinker(const std::string& link, const std::string& compile, const std::string& rest = "") {
  // The link command gets "main.o led.o -o $@" appended, and the compile command gets "-c $< -o
  // $@". For example, the link "avr-gcc -mmcu=atmega8" gives the recipe avr-gcc -mmcu=atmega8
  // main.o led.o -o $@. rest follows the pattern rule.
  return {{"main.c", MainSource},
          {"led.c", LedSource},
          {"Makefile", "main.elf: main.o led.o\n\t" + link + " main.o led.o -o $@\n%.o: %.c\n\t" + compile +
                           " -c $< -o $@\n" + rest}};
}

// Each row's old makefile is imported into dialog options and written back, and its losses are
// compared with the row's. Both makefiles are then built from separate copies and their programs
// compared.
TEST(EnvironmentMakefileOtherTest, TheReplacementBuildsWhatTheOldMakefileBuilt) {
  VK_REQUIRE_AVR_TOOL_CHAIN();
  const struct {
    const char* Name;
    std::vector<TFile> Files;
    const char* Program;  // the old build's, relative to the project
    // The lines the replacement question must name, in order; below, they also decide whether the
    // two programs must be equal.
    std::vector<std::string> Losses;
    const char* Prepare = "";  // a shell command run in the project first
    bool ThroughLink = false;  // the project opened through a symbolic link to its folder
  } rows[] = {
      {"a dependency line ends the file; a boot loader's start address, no printf library",
       {{"main.c", MainSource},
        {"led.c", LedSource},
        {"Makefile",
         "MCU = atmega644p\nCC = avr-gcc\n"
         "CFLAGS = -Os -mmcu=$(MCU) -DF_CPU=16000000UL -Wall -std=gnu99 -ffunction-sections\n"
         "LDFLAGS = -Wl,--section-start=.text=0xE000 -Wl,--gc-sections\nall: main.hex\n"
         "main.elf: main.o led.o\n\t$(CC) $(CFLAGS) $(LDFLAGS) -o $@ $^\n"
         "main.hex: main.elf\n\tavr-objcopy -O ihex -R .eeprom $< $@\n"
         "-include $(shell mkdir .dep 2>/dev/null) $(wildcard .dep/*)\n"}},
       "main.elf",
       {}},
      {"functions in CFLAGS and the listing option",
       {{"main.c", "#include \"config.h\"\n#include <avr/io.h>\nvoid led(void);\nint main(void) {\n"
                   "  for (;;) if (BOARD == 2) led();\n}\n"},
        {"inc/config.h", "#define CONFIGURED 1\n"},
        {"drivers/led.c", LedSource},
        {"makefile",
         "MCU = atmega8\nINC = inc drivers\nSRC = main.c drivers/led.c\nOBJ = $(SRC:.c=.o)\n"
         "CFLAGS = -mmcu=$(MCU) -Os $(addprefix -I,$(INC)) $(patsubst %,-D%,BOARD=2 DEBUG) -std=c99 "
         "-fno-jump-tables -Wa,-adhlns=$(<:.c=.lst)\nall: main.elf\n"
         "main.elf: $(OBJ)\n\tavr-gcc -mmcu=$(MCU) $^ -o $@\n%.o: %.c\n\tavr-gcc $(CFLAGS) -c $< -o $@\n"}},
       "main.elf",
       {}},
      {"make's C preprocessor flags reach every C compile",
       {{"main.c", "#include <avr/io.h>\nint main(void) {\n  UBRRL = F_CPU / 16 / BAUD - 1;\n  for (;;) {\n  }\n}\n"},
        {"Makefile",
         "CC = avr-gcc\nCPPFLAGS = -DBAUD=19200UL -DF_CPU=8000000UL\nCFLAGS = -mmcu=atmega8 -Os\n"
         "main.elf: main.o\n\t$(CC) $(CFLAGS) $^ -o $@\n"}},
       "main.elf",
       {}},
      {"a computed name in LDFLAGS",
       {{"main.c", MainSource},
        {"led.c", LedSource + std::string("void unused(void) { PORTC = 3; }\n")},
        {"Makefile",
         "TARGET = $(notdir $(CURDIR))\nCFLAGS = -mmcu=atmega8 -Os -ffunction-sections\n"
         "LDFLAGS = -Wl,-Map,$(TARGET).map -Wl,--gc-sections\nall: $(TARGET).elf\n"
         "$(TARGET).elf: main.o led.o\n\tavr-gcc $(CFLAGS) $(LDFLAGS) $^ -o $@\n"
         "%.o: %.c\n\tavr-gcc $(CFLAGS) -c $< -o $@\n"}},
       "project.elf",
       {"not written: project.elf"}},
      {"the objects' sources in a folder, an assembler source, no standard and no tuning options",
       {{"main.c", "void led(void);\nvoid pulse(void);\nvoid both(void) { led(); pulse(); }\n"
                   "int main(void) {\n  for (;;) both();\n}\n"},
        {"usbdrv/usbdrv.c", LedSource},
        {"usbdrv/usbdrvasm.S", "#include <avr/io.h>\n.global pulse\npulse:\n  sbi _SFR_IO_ADDR(PORTB), 1\n  ret\n"},
        {"Makefile",
         "COMPILE = avr-gcc -Wall -Os -DF_CPU=12000000 -Iusbdrv -I. -mmcu=attiny85\n"
         "OBJECTS = usbdrv/usbdrv.o usbdrv/usbdrvasm.o main.o\nall: main.elf\n"
         "main.elf: $(OBJECTS)\n\t$(COMPILE) -o main.elf $(OBJECTS)\n"
         ".c.o:\n\t$(COMPILE) -c $< -o $@\n.S.o:\n\t$(COMPILE) -x assembler-with-cpp -c $< -o $@\n"}},
       "main.elf",
       {"the link of main.elf: in the order main.c, usbdrv/usbdrv.c, usbdrv/usbdrvasm.S in place of usbdrv/usbdrv.c, "
        "usbdrv/usbdrvasm.S, main.c"}},
      {"compiled and linked in one, with nothing else",
       {{"main.c", "int main(void) {\n  for (;;) {\n  }\n}\n"},
        {"Makefile", "all:\n\tavr-gcc -mmcu=atmega8 main.c -o main.elf\n"}},
       "main.elf",
       {}},
      {"what the dialog's makefile cannot hold is named",
       {{"main.c", MainSource},
        {"uart.c", "void uart(void) {}\n"},
        {"../shared/led.c", LedSource},
        {"version.in", ""},
        {"Makefile",
         "CFLAGS = -mmcu=atmega8 -Os\nall: version.h main.elf\nversion.h:\n\tcp version.in version.h\n"
         "uart.o: CFLAGS += -DFAST\nmain.elf: main.o uart.o ../shared/led.o\n\tavr-gcc -mmcu=atmega8 $^ -o $@\n"
         "%.o: %.c\n\tavr-gcc $(CFLAGS) -c $< -o $@\n"}},
       "main.elf",
       {"uart.c: compiled without -DFAST", "../shared/led.c: not compiled", "not run: cp version.in version.h"}},
      {"an archive before the -l library it needs: both keep their place",
       {{"main.c", "void app(void);\nint main(void) {\n  for (;;) app();\n}\n"},
        {"app.c", "void hw(void);\nvoid app(void) { hw(); }\n"},
        {"hw.c", "#include <avr/io.h>\nvoid hw(void) { PORTB = 5; }\n"},
        {"Makefile",
         "main.elf: main.o\n\tavr-gcc -mmcu=atmega8 main.o libapp.a -Llib -lhw -o main.elf\n"
         "main.o: main.c\n\tavr-gcc -mmcu=atmega8 -Os -c main.c\n"}},
       "main.elf",
       {},
       "avr-gcc -mmcu=atmega8 -Os -c app.c hw.c && avr-ar rcs libapp.a app.o && mkdir lib && avr-ar rcs lib/libhw.a "
       "hw.o && rm app.o hw.o app.c hw.c"},
      {"a link without the part",
       {{"main.c", MainSource},
        {"led.c", LedSource},
        {"Makefile", "main.elf: main.o led.o\n\tavr-gcc $^ -o $@\n%.o: %.c\n\tavr-gcc -mmcu=atmega8 -Os -c $< -o $@\n"}},
       "main.elf",
       {"the link of main.elf: with -mmcu=atmega8"}},
      {"dependency tracking, the form of diagnostics and the map's name change nothing",
       {{"main.c", MainSource},
        {"led.c", LedSource},
        {"Makefile",
         "CFLAGS = -mmcu=atmega8 -Os -MMD -MP -Wp,-M,-MP,-MT,$(*F).o,-MF,.dep/$(@F).d -Wp,-MD,$(@F).d -fdiagnostics-color=always\n"
         "main.elf: main.o led.o\n\tavr-gcc $(CFLAGS) -Wl,-Map=firmware.map $^ -o $@\n"
         "%.o: %.c\n\tavr-gcc $(CFLAGS) -c $< -o $@\n"
         "-include $(shell mkdir .dep 2>/dev/null) $(wildcard .dep/*)\n"}},
       "main.elf",
       {}},
      {"a step that writes a header",
       {{"main.c", "#include \"version.h\"\nint main(void) {\n  return VERSION;\n}\n"},
        {"Makefile",
         "all: version.h main.elf\nversion.h:\n\techo '#define VERSION 3' > version.h\n"
         "main.elf: main.c version.h\n\tavr-gcc -mmcu=atmega8 -Os main.c -o main.elf\n"}},
       "main.elf",
       {"not run: echo '#define VERSION 3' > version.h"}},
      {"a dependency file a fresh clone lacks hides the step that makes a header",
       {{"main.c", "#include \"codes.h\"\nint main(void) {\n  return CODE;\n}\n"},
        {"codes.txt", "7\n"},
        {"codes.awk", "{ print \"#define CODE \" $1 }\n"},
        {"Makefile",
         "SRC = main.c\nmain.elf: $(SRC:.c=.o)\n\tavr-gcc -mmcu=atmega8 $^ -o $@\n"
         "%.o: %.c\n\tavr-gcc -mmcu=atmega8 -Os -c $< -o $@\n%.d: %.c\n\tavr-gcc -MM -MG $< > $@\n"
         "-include $(SRC:.c=.d)\ncodes.h: codes.txt codes.awk ; awk -f codes.awk $< > $@\n"}},
       "main.elf",
       {"main.d: made first by the old makefile, so what it leads to may be missing from this list"}},
      {"program files and a target the new makefile lacks",
       {{"main.c", MainSource},
        {"led.c", LedSource},
        {"Makefile",
         "all: main.bin\nmain.elf: main.o led.o\n\tavr-gcc -mmcu=atmega8 $^ -o $@\n"
         "main.bin: main.elf\n\tavr-objcopy -O binary $< $@\nflash: main.bin\n\tavrdude -U flash:w:main.bin\n"
         "%.o: %.c\n\tavr-gcc -mmcu=atmega8 -Os -c $< -o $@\n"}},
       "main.elf",
       {"not written: main.bin", "no target flash"}},
      {"options with quotes, blanks and $",
       {{"main.c", "#include <avr/io.h>\nint main(void) {\n  PORTB = sizeof(GREETING) * 16 + sizeof(COST);\n}\n"},
        {"Makefile",
         "CFLAGS = -mmcu=atmega8 -Os '-DGREETING=\"hi there\"' '-DCOST=\"$$5\"'\n"
         "main.elf: main.c\n\tavr-gcc $(CFLAGS) $^ -o $@\n"}},
       "main.elf",
       {}},
      // The commands as the driver and the shell read them.
      {"--output, as the field's template links",
       {{"main.c", MainSource},
        {"led.c", LedSource},
        {"Makefile",
         "CC = avr-gcc\nCFLAGS = -mmcu=atmega8 -Os\nLDFLAGS = -Wl,-Map=main.map,--cref\n"
         "main.elf: main.o led.o\n\t$(CC) $(CFLAGS) $^ --output $@ $(LDFLAGS)\n"}},
       "main.elf",
       {}},
      {"-B DIR in two words, a subshell's cd, make's own message, env in front, a continued line",
       {{"main.c", MainSource},
        {"drv/led.c", LedSource},
        {"pack/empty", ""},
        {"build/empty", ""},
        {"Makefile",
         "all:\n\t$(info Building for atmega8)\n"
         "\t(cd drv && env X=1 avr-gcc -mmcu=atmega8 -B $(CURDIR)/pack -Os -c led.c) && avr-gcc -mmcu=atmega8\\\n"
         "\t\t-B $(CURDIR)/pack -Os build/../main.c drv/led.o -Wl,-Map=main.map -o main.elf\n"}},
       "main.elf",
       {}},
      // What changes the program, named; what does not, not.
      {"-mrelax passed only to the compiles reaches the new link",
       Blinker("avr-gcc -mmcu=atmega328p", "avr-gcc -mmcu=atmega328p -Os -mrelax"), "main.elf",
       {"the link of main.elf: with -mrelax"}},
      {"the project's own driver", Blinker("tools/bin/avr-gcc -mmcu=atmega8", "tools/bin/avr-gcc -mmcu=atmega8 -Os"),
       "main.elf",
       {"main.c, led.c: compiled by avr-gcc in place of tools/bin/avr-gcc",
        "the link of main.elf: by avr-gcc in place of tools/bin/avr-gcc"},
       "mkdir -p tools/bin && printf '#!/bin/sh\\nexec avr-gcc \"$@\" -O0\\n' >tools/bin/avr-gcc && chmod +x tools/bin/*"},
      {"the installed driver through a link",
       Blinker("tools/bin/avr-gcc -mmcu=atmega8", "tools/bin/avr-gcc -mmcu=atmega8 -Os"), "main.elf", {},
       "mkdir -p tools/bin && ln -s \"$(command -v avr-gcc)\" tools/bin/avr-gcc"},
      {"a header search the makefile exports",
       {{"main.c", "#include <pins.h>\nint main(void) {\n  return PIN;\n}\n"},
        {"board/pins.h", "#define PIN 3\n"},
        {"Makefile", "export CPATH = board\nmain.elf: main.c\n\tavr-gcc -mmcu=atmega8 -Os $< -o $@\n"}},
       "main.elf",
       {"main.c: compiled without the environment's CPATH=board"}},
      {"a C source the C++ driver compiles",
       {{"main.c", "#include <avr/io.h>\nint main(void) {\n  PORTB = sizeof('a');\n}\n"},
        {"led.c", LedSource},
        {"Makefile", "main.elf: main.o led.o\n\tavr-gcc -mmcu=atmega8 $^ -o $@\nmain.o: main.c\n\tavr-g++ -mmcu=atmega8 -Os -c $<\n"
                     "led.o: led.c\n\tavr-gcc -mmcu=atmega8 -Os -c $<\n"}},
       "main.elf",
       {"main.c: compiled as C in place of C++"}},
      {"no compile in C at all: the C fields keep their values and their clock",
       {{"main.c", "#include <avr/io.h>\nint main(void) {\n  PORTB = sizeof('a');\n}\n"},
        {"Makefile", "main.elf: main.c\n\tavr-g++ -mmcu=atmega8 -Os $< -o $@\n"}},
       "main.elf",
       {"main.c: compiled as C in place of C++, -O3 in place of -Os, with -std=gnu99, with -DF_CPU=16000000UL, with "
        "-fpack-struct, with -fshort-enums, with -funsigned-bitfields, with -funsigned-char",
        "the link of main.elf: by avr-gcc in place of avr-g++"}},
      {"-I. ahead of the other folders, as the field's template writes it",
       {{"main.c", "#include \"config.h\"\nint main(void) {\n  return CONFIG;\n}\n"},
        {"config.h", "#define CONFIG 1\n"},
        {"inc/config.h", "#define CONFIG 2\n"},
        {"Makefile", "main.elf: main.c\n\tavr-gcc -mmcu=atmega8 -I. -Os -Iinc $< -o $@\n"}},
       "main.elf",
       {}},
      {"libraries ahead of the source and after it keep their places",
       {{"main.c", "#include <stdio.h>\n#include <math.h>\nchar b[20];\nint main(void) {\n"
                   "  sprintf(b, \"%f\", sqrt(b[1] + 2.0));\n  return b[0];\n}\n"},
        {"Makefile", "all:\n\tavr-gcc -mmcu=atmega8 -Os -Wl,-u,vfprintf -lprintf_flt -lm main.c -o main.elf -lm\n"}},
       "main.elf",
       {}},
      {"a target that only forces, and the makefile's own rule",
       Blinker("avr-gcc -mmcu=atmega8", "avr-gcc -mmcu=atmega8 -Os", "main.elf: FORCE\nFORCE:\nMakefile: ;\n"), "main.elf",
       {}},
      {"a target per board",
       Blinker("avr-gcc -mmcu=atmega8", "avr-gcc -mmcu=atmega8 -Os", "uno nano mega lily pro mini:\n\t$(MAKE) BOARD=$@\n"),
       "main.elf", {"no target of 6 that the old makefile has: lily, mega, mini, nano, pro, ..."}},
      {"a project opened through a symbolic link", Blinker("avr-gcc -mmcu=atmega8", "avr-gcc -mmcu=atmega8 -Os"),
       "main.elf", {}, "", true},
      {"a library the compiles pass, and another ahead of the objects",
       Blinker("avr-gcc -mmcu=atmega8 -Wl,-u,vfprintf -lprintf_flt -lm", "avr-gcc -mmcu=atmega8 -Os -lm"), "main.elf",
       {"the link of main.elf: in the order -lm, main.c, led.c, -lprintf_flt in place of -lprintf_flt, -lm, main.c, "
        "led.c"}},
      {"a source linked in from another folder", Blinker("avr-gcc -mmcu=atmega8", "avr-gcc -mmcu=atmega8 -Os"),
       "main.elf", {}, "mkdir ../shared && mv led.c ../shared && ln -s ../shared/led.c led.c"},
  };
  // One temporary folder holds every row, each row in its own numbered subfolder.
  test::TTempFolder temp;
  int number = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    // The makefiles name files relative to the project, which make takes
    // word by word: a folder name without blanks.
    const std::string base = temp.File("row" + std::to_string(++number));
    // The project sits one level down so that a row's ../ names stay inside the row:
    // ../shared/led.c lands in rowN/shared, beside project, replaced and opened.
    const std::string folder = base + "/project";
    for (const TFile& file : row.Files) {
      // ForceFolders makes the folders of each file's path, such as drivers for drivers/led.c.
      ForceFolders(ExtractFilePath(folder + "/" + file.Name));
      test::WriteTextFile(folder + "/" + file.Name, file.Text);
    }
    // An empty Prepare runs true, so the status check holds for every row. A failing preparation
    // ends the whole test, since ASSERT returns from it.
    ASSERT_EQ(test::RunCommand(folder, *row.Prepare ? row.Prepare : "true").Status, 0);
    // For the linked row, the import and the comparison see rowN/opened, a directory link to the
    // project, while both builds still run in the real folders.
    const std::string opened = row.ThroughLink ? base + "/opened" : folder;
    if (row.ThroughLink) std::filesystem::create_directory_symlink(folder, opened);
    TMakefileOptions options;
    options.Target = "main";
    // The import reads the old makefile in the opened folder, with main.c as the main source, into
    // options. Their Target of main makes the new build's program main.elf.
    ASSERT_TRUE(ImportOtherMakefile(opened, "main.c", "", options));
    const std::string text = MakefileText(options);
    // The losses compare the commands the old makefile runs with those the new text runs. Known
    // false means the comparison could not be made, and Failure says why.
    const TMakefileLosses losses = MakefileReplacementLosses(opened, "main.c", "", text);
    ASSERT_TRUE(losses.Known) << losses.Failure;
    EXPECT_EQ(losses.Lines, row.Losses) << text;

    // Both built from clean copies: the programs are the same bytes where
    // the question names nothing that changes them, else they differ or
    // the new build fails.
    const bool same = std::all_of(row.Losses.begin(), row.Losses.end(), [](const std::string& line) {
      return line.starts_with("not written: ") || line.starts_with("no target ");
    });
    const std::string replaced = base + "/replaced";
    // replaced sits beside project and is copied before the old build runs, so neither build finds
    // the other's objects. A ../ file outside the project is the same file for both builds.
    std::filesystem::copy(folder, replaced, std::filesystem::copy_options::recursive);
    // Both spellings are removed, whichever the old makefile used, so the copy holds no makefile
    // but the new text.
    for (const char* name : {"Makefile", "makefile"}) std::filesystem::remove(replaced + "/" + name);
    test::WriteTextFile(replaced + "/makefile", text);
    // Plain make in the project builds its default target, as a user would.
    const test::TCommandResult old = test::RunCommand(folder, "make");
    ASSERT_EQ(old.Status, 0) << ::testing::PrintToString(old.Lines);
    // The old program is found by the row's Program path, which may differ from main.elf, as with
    // project.elf where the target takes the folder's name.
    const std::string oldBytes = ProgramBytes(folder, row.Program);
    EXPECT_FALSE(oldBytes.empty());
    const test::TCommandResult now = test::RunCommand(replaced, "make");
    // A row whose lines change nothing must build with status 0 and give identical bytes.
    if (same) {
      ASSERT_EQ(now.Status, 0) << ::testing::PrintToString(now.Lines) << text;
      EXPECT_EQ(ProgramBytes(replaced, "main.elf"), oldBytes) << text;
    } else {
      // A row that names a loss changing the program must either fail to build or produce
      // different bytes, so a named loss that changed nothing fails here.
      EXPECT_TRUE(now.Status != 0 || ProgramBytes(replaced, "main.elf") != oldBytes) << text;
    }
  }
}

// Where make's dry run cannot see all that the old makefile builds, the
// question says so and defaults to No.
TEST(EnvironmentMakefileOtherTest, WhatTheDryRunCannotSeeIsSaid) {
  // system gives the shell's status, which is nonzero when no make is on the path.
  if (system("command -v make >/dev/null 2>&1") != 0) GTEST_SKIP() << "make is not installed";
  // Each row's makefile runs make again in a way the dry run cannot follow: the first by the name
  // make, the second through $(MAKE) -C lib, whose makefile must first make the config.mk it
  // includes.
  const struct {
    std::vector<TFile> Files;
    const char* Failure;
  } rows[] = {
      {{{"Makefile-AVR", "all:\n\tavr-gcc -mmcu=$(MCU) -c main.c\n"},
        {"Makefile", "export MCU = atmega644p\nall:\n\t@make -sf Makefile-AVR\n"}},
       "make cannot tell what it builds (its commands could not all be seen: \"make -sf Makefile-AVR\" runs make, "
       "which a dry run only prints), so the new makefile may build something else"},
      {{{"lib/Makefile", "include config.mk\nall:\n\tavr-gcc -c hw.c\nconfig.mk: ; cp config.mk.example $@\n"},
        {"Makefile", "all:\n\t$(MAKE) -C lib\n"}},
       "make cannot tell what it builds (make would make lib/config.mk first), so the new makefile may build "
       "something else"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Failure);
    test::TTempFolder project;
    for (const TFile& file : row.Files) {
      ForceFolders(ExtractFilePath(project.File(file.Name)));
      test::WriteTextFile(project.File(file.Name), file.Text);
    }
    // The default options' text is enough here, since the failure concerns only the old makefile.
    const TMakefileLosses losses = MakefileReplacementLosses(project.Path(), "main.c", "", MakefileText({}));
    EXPECT_FALSE(losses.Known);
    EXPECT_EQ(losses.Failure, row.Failure);
    // With the comparison unknown, the replacement counts as losing work.
    EXPECT_TRUE(ReplacementLosesWork(&losses));
  }
}

// Each option of the old build that changes the program is named where the
// new build lacks it or passes it otherwise.
TEST(EnvironmentMakefileOtherTest, TheComparisonNamesEveryOptionThatChangesTheProgram) {
  // The compile and the link end in a blank so that each row's options append to them.
  const std::string compile = "avr-gcc -mmcu=atmega8 -Os -c main.c -o main.o ";
  const std::string link = "avr-gcc -mmcu=atmega8 main.o -o main.elf ";
  // Each row pairs an old and a new printed command with the losses ReplacementLosses must name;
  // where a row names several, they appear in byte order of their text.
  const struct {
    std::string Old, New;
    std::vector<std::string> Losses;
  } rows[] = {
      {compile + "-Ia -Ib", compile + "-Ib -Ia", {"main.c: compiled with the -I folders in another order"}},
      {compile + "-Ia -Wall -Wundef", compile + "-Wall", {"main.c: compiled without -Ia, without -Wundef"}},
      {compile + "-mcall-prologues", compile, {"main.c: compiled without -mcall-prologues"}},
      {link + "-lm -Wl,-u,vfprintf -lprintf_flt", link + "-lprintf_flt",
       {"the link of main.elf: without -Wl,-u, without -Wl,vfprintf, without -lm"}},
      {link + "-nostartfiles -mrelax", link, {"the link of main.elf: without -mrelax, without -nostartfiles"}},
      {"avr-gcc main.o -o main.elf", link, {"the link of main.elf: with -mmcu=atmega8"}},
      {compile + "-I. -Ia -I.", compile + "-I. -Ia", {}},
      {link + "-flto -Wall", link + "-flto -mcall-prologues", {"the link of main.elf: with -mcall-prologues"}},
      {"env CPATH=board LIBRARY_PATH=lib " + compile, compile,
       {"main.c: compiled without the environment's CPATH=board"}},
      {"LIBRARY_PATH=lib " + link, link, {"the link of main.elf: without the environment's LIBRARY_PATH=lib"}},
  };
  // The rows also show what goes unnamed: dropped -Wall, a repeated -I. and, for a compile, the
  // environment's LIBRARY_PATH. -Wl,-u,vfprintf is named as its two comma parts.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Old);
    TMakeDryRun old, now;
    // Each dry run holds one printed line read against /p; only Commands is filled.
    old.Commands = ReadBuildCommands(test::ListOf({row.Old}), "/p");
    now.Commands = ReadBuildCommands(test::ListOf({row.New}), "/p");
    // main.c is the main source, as in the import test.
    EXPECT_EQ(ReplacementLosses(old, now, "/p", "main.c"), row.Losses);
  }
}

// An option the new link passes and the old one does not is named exactly
// where the installed driver hands it to the linker (-###), whatever the
// compiles pass.
TEST(EnvironmentMakefileOtherTest, TheQuestionListsANewLinkOption) {
  VK_REQUIRE_AVR_TOOL_CHAIN();
  test::TTempFolder folder;
  test::WriteTextFile(folder.File("main.c"), MainSource);
  // main.o is compiled first so that the link command names an object that exists.
  ASSERT_EQ(test::RunCommand(folder.Path(), "avr-gcc -mmcu=atmega328p -c main.c").Status, 0);
  const std::string link = "avr-gcc -mmcu=atmega328p main.o -o main.elf";
  // Returns the -### line that runs collect2, gcc's linker step, with temporary names taken out,
  // or "" when no such line is printed.
  const auto linkerCommand = [&](const std::string& command) {
    for (const std::string& line : test::RunCommand(folder.Path(), command + " -###").Lines)
      if (line.find("collect2") != std::string::npos) return test::WithoutTemporaryNames(line);
    return std::string();
  };
  // A mix of compile, target and linker options. Each is added to the compile in both builds, so
  // only the link differs between old and now.
  for (const char* option : {"-mrelax", "-mpmem-wrap-around", "-mcall-prologues", "-mshort-calls", "-mint8",
                             "-mtiny-stack", "-mstrict-X", "-mno-interrupts", "-Os", "-g", "-Wall", "-funsigned-char",
                             "-flto", "-std=gnu99", "-DX=1", "-Iinc", "-pipe", "-s", "-nostartfiles", "-nodefaultlibs"}) {
    TMakeDryRun old, now;
    const std::string compile = "avr-gcc -mmcu=atmega328p -c main.c " + std::string(option);
    old.Commands = ReadBuildCommands(test::ListOf({compile, link}), folder.Path());
    now.Commands = ReadBuildCommands(test::ListOf({compile, link + " " + option}), folder.Path());
    // A loss must be named exactly when adding the option to the link changes the linker's command
    // line as the installed driver prints it.
    EXPECT_EQ(!ReplacementLosses(old, now, folder.Path(), "main.c").empty(),
              linkerCommand(link) != linkerCommand(link + " " + option))
        << option;
  }
}

}  // namespace
}  // namespace vk
