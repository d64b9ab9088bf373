/*
 * Tests the make dry run on small projects written into a temporary folder. Each case gives its
 * files and expects whether the result is known, the sources compiled (relative to the project),
 * the failure text, the count of other commands, and the files make could not see. Every run must
 * leave each file, folder and write time as it was, and when the result is known, each makefile in
 * the case must be among those reported. A second test checks that one TMakeAsking time budget,
 * shared across questions, stops make from being started again once spent.
 */
#include "services/MakeDryRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "tests/services/ServicesTestSupport.h"

namespace vk {
namespace {

TEST(MakeDryRunTest, MakeTellsWhatItWouldRunOrThatItCannot) {
  if (system("command -v make >/dev/null 2>&1") != 0) GTEST_SKIP() << "make is not installed";
  const struct {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;
    bool Known;
    std::vector<std::string> Compiles;  // the sources, relative to the project
    // An empty failure text means none; the case "a make that does not end" sleeps 30 seconds,
    // past the 20 the message names.
    const char* Failure = "";
    // Steps is compared with the count of Commands.Others, such as a sub-make's call or avr-ar.
    size_t Steps = 0;  // commands of other programs
    // Without Text the dry run reads the project's own files; with it, DryRunMakefileText is asked
    // about that text instead.
    const char* Text = nullptr;  // the program's own makefile text, asked of through a temporary file
    // Unseen lists the dependency files make would make first, which the case expects the dry run
    // to report.
    std::vector<std::string> Unseen = {};
  } cases[] = {
      {"up to date: every command all the same",
       {{"main.c", ""}, {"main.o", ""}, {"Makefile", "main.o: main.c\n\t@avr-gcc -c main.c\n"}}, true, {"main.c"}},
      {"a rule that refuses to remake a source: the sources named instead",
       {{"main.c", ""},
        {"Makefile", "SRC = main.c\nmain.o: $(SRC)\n\tavr-gcc -c $(SRC)\n$(SRC): ; $(error cannot make $@)\n"}},
       true,
       {"main.c"}},
      {"a sub-make", {{"lib/foo.c", ""}, {"lib/makefile", "foo.o:\n\tavr-gcc -c foo.c\n"}, {"makefile", "all:\n\t$(MAKE) -C lib\n"}},
       true, {"lib/foo.c"}, "", 1},
      {"make's own messages are no steps",
       {{"main.c", ""},
        {"Makefile", "$(info Building for atmega8)\nmain.o: main.c\n\t$(info Compiling)\n\tavr-gcc -c main.c\n"}},
       true, {"main.c"}},
      {"a process make leaves running holds the output",
       {{"main.c", ""}, {"Makefile", "X := $(shell setsid sleep 25 >&2 &)\nmain.o: main.c\n\tavr-gcc -c main.c\n"}},
       true, {"main.c"}},
      {"a process a sub-make leaves running holds the output",
       {{"lib/foo.c", ""},
        {"lib/makefile", "X := $(shell setsid sleep 25 >&2 &)\nfoo.o:\n\tavr-gcc -c foo.c\n"},
        {"makefile", "all:\n\t$(MAKE) -C lib\n"}},
       true, {"lib/foo.c"}, "", 1},
      {"a make that does not end", {{"Makefile", "X := $(shell sleep 30)\nall: ; @:\n"}}, false, {},
       "make did not end within 20 seconds"},
      {"make fails", {{"Makefile", "all: missing.o\n"}}, false, {},
       "make: *** No rule to make target 'missing.o', needed by 'all'.  Stop."},
      {"no makefile", {}, false, {}, "make: *** No targets specified and no makefile found.  Stop."},
      // Asking changes no file, though make remakes a makefile it can.
      {"an included settings file with a rule to make it",
       {{"config.mk", "MCU = atmega328p\n"},
        {"config.mk.example", "MCU = atmega8\n"},
        {"Makefile", "all:\n\tavr-gcc -mmcu=$(MCU) -c main.c\ninclude config.mk\nconfig.mk: ; cp config.mk.example $@\n"}},
       true, {"main.c"}},
      {"a makefile made from its .in file",
       {{"Makefile.in", "all:\n"}, {"Makefile", "all:\n\tavr-gcc -c main.c\nMakefile: Makefile.in ; cp $< $@\n"}}, true,
       {"main.c"}},
      {"included makefiles every target remakes: no noise",
       {{"Makefile.a", "A = 1\n"}, {"Makefile", "all:\n\tavr-gcc -c main.c\ninclude Makefile.*\n%: ; @echo No target named $@\n"}},
       true, {"main.c"}},
      {"an included makefile missing: not made",
       {{"Makefile", "all:\n\tavr-gcc -c main.c\ninclude gen.mk\ngen.mk: ; echo A=1 > $@\n"}}, false, {},
       "make would make gen.mk first"},
      {"the program's own text makes a folder while read", {}, true, {"main.c"}, "", 0,
       "-include $(shell mkdir .dep 2>/dev/null) $(wildcard .dep/*)\nall:\n\tavr-gcc -c main.c\n"},
      // A sub-make's makefiles are kept as they are too, at any depth.
      {"a library's settings file that its sub-make would copy from the example",
       {{"lib/hw.c", ""},
        {"lib/config.mk", "MCU = atmega8\n"},
        {"lib/config.mk.example", "MCU = atmega16\n"},
        {"lib/Makefile",
         "include config.mk\nlibhw.a: hw.o\n\tavr-ar rcs $@ $^\nhw.o: hw.c\n\tavr-gcc -mmcu=$(MCU) -c hw.c\n"
         "config.mk: ; cp config.mk.example config.mk\n"},
        {"Makefile", "all: lib/libhw.a\nlib/libhw.a: FORCE\n\t$(MAKE) -C lib\nFORCE:\n"}},
       true, {"lib/hw.c"}, "", 2},
      {"a wrapper's makefile includes a settings file made from its example",
       {{"main.c", ""},
        {"config.mk", "MCU = atmega328p\n"},
        {"config.mk.example", "MCU = atmega8\n"},
        {"avr.mk", "include config.mk\nmain.o: main.c\n\t$(CC) -mmcu=$(MCU) -c main.c\nconfig.mk: config.mk.example\n\tcp $< $@\n"},
        {"Makefile", "all:\n\t$(MAKE) -f avr.mk CC=avr-gcc\n"}},
       true, {"main.c"}, "", 1},
      {"a sub-make's hand-edited makefile newer than its .in file",
       {{"lib/Makefile.in", "hw.o:\n\tavr-gcc -c hw.c\nMakefile: Makefile.in ; cp Makefile.in Makefile\n"},
        {"lib/Makefile", "hw.o:\n\tavr-gcc -Os -c hw.c\nMakefile: Makefile.in ; cp Makefile.in Makefile\n"},
        {"Makefile", "all:\n\t+$(MAKE) -C lib\n"}},
       true, {"lib/hw.c"}, "", 1},
      {"a sub-make's dependency file is not made",
       {{"lib/hw.c", ""},
        {"lib/Makefile", "SRC = hw.c\nhw.o: hw.c\n\tavr-gcc -c hw.c\n-include $(SRC:.c=.d)\n%.d: %.c\n\tavr-gcc -MM $< > $@\n"},
        {"Makefile", "all:\n\tcd lib && $(MAKE) MCU=atmega8\n"}},
       true, {"lib/hw.c"}, "", 1, nullptr, {"lib/hw.d"}},
      {"a sub-make that would first make a missing makefile",
       {{"lib/Makefile", "include gen.mk\nhw.o:\n\tavr-gcc -c hw.c\ngen.mk: ; echo A=1 > $@\n"},
        {"Makefile", "all:\n\t$(MAKE) --directory=lib\n"}},
       false, {}, "make would make lib/gen.mk first"},
      // What the dry run cannot see is said.
      {"make run by its own name, which a dry run only prints",
       {{"Makefile-AVR", "all:\n\tavr-gcc -mmcu=$(MCU) -c mendel.c\n"},
        {"Makefile", "export MCU = atmega644p\nall:\n\t@make -sf Makefile-AVR\n"}},
       false, {}, "its commands could not all be seen: \"make -sf Makefile-AVR\" runs make, which a dry run only prints", 1},
      {"a dependency file make would make first may hide steps",
       {{"main.c", ""},
        {"Makefile",
         "SRC = main.c\nmain.o: main.c\n\tavr-gcc -c main.c\n%.d: %.c\n\tavr-gcc -MM -MG $< > $@\n-include $(SRC:.c=.d)\n"}},
       true, {"main.c"}, "", 0, nullptr, {"main.d"}},
      {"a dependency file after a build is read",
       {{"main.c", ""},
        {"main.d", "main.o: codes.h\ncodes.h:\n\tawk -f codes.awk > $@\n"},
        {"Makefile",
         "SRC = main.c\nmain.o: main.c\n\tavr-gcc -c main.c\n%.d: %.c\n\tavr-gcc -MM -MG $< > $@\n-include $(SRC:.c=.d)\n"}},
       true, {"main.c"}, "", 1},
      {"dependency files the compiles write: nothing hidden",
       {{"main.c", ""}, {"Makefile", "main.o: main.c\n\tavr-gcc -MMD -c main.c\n-include main.d\n"}}, true, {"main.c"}},
  };
  // Every file of the project, in every folder, by name, with its bytes
  // and its time.
  const auto files = [](const std::string& folder) {
    // Keyed by full path. A folder is stored as "/" with a default time, so only its presence
    // counts, while a file is compared by its text and its last write time.
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      found[entry.path().string()] = {entry.is_directory() ? "/" : test::ReadTextFile(entry.path().string()),
                                      entry.is_directory() ? std::filesystem::file_time_type() : entry.last_write_time()};
    return found;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTempFolder project;
    for (const auto& [name, text] : c.Files) {
      // Names such as "lib/foo.c" need their folders made first.
      ForceFolders(ExtractFilePath(project.File(name)));
      test::WriteTextFile(project.File(name), text);
    }
    const auto before = files(project.Path());
    const TMakeDryRun dryRun = c.Text ? DryRunMakefileText(project.Path(), "", c.Text) : RunMakeDryRun(project.Path(), "");
    // Nothing may be created, changed or touched. This holds even where make would copy config.mk
    // from its example, remake an included makefile, or run mkdir for .dep.
    EXPECT_EQ(files(project.Path()), before);
    // The catch-all "%:" rule must never run, since its echo would land in the output.
    for (const std::string& line : dryRun.Lines) EXPECT_EQ(line.find("No target named"), std::string::npos) << line;
    EXPECT_EQ(dryRun.Known, c.Known) << ::testing::PrintToString(dryRun.Lines);
    EXPECT_EQ(dryRun.Failure, c.Failure);
    std::vector<std::string> compiles;
    for (const TCompileCommand& compile : dryRun.Commands.Compiles)
      compiles.push_back(PathFrom(compile.Folder, compile.Source).substr(project.Path().size() + 1));
    EXPECT_EQ(compiles, c.Compiles);
    EXPECT_EQ(dryRun.Commands.Others.size(), c.Steps);
    EXPECT_EQ(dryRun.Unseen, c.Unseen);
    // The makefiles make and its sub-makes read are named.
    for (const auto& [name, text] : c.Files)
      if (dryRun.Known && (name.ends_with("akefile") || name.ends_with(".mk"))) {
        // The reported makefiles are compared by the same project-relative names the case uses.
        EXPECT_NE(std::find(dryRun.Makefiles.begin(), dryRun.Makefiles.end(), name), dryRun.Makefiles.end()) << name;
      }
  }
}

// One question's time covers every make it asks: once it is spent, make is
// not started again, and what it would have answered is unknown.
TEST(MakeDryRunTest, AQuestionsSpentTimeStartsNoMoreMake) {
  if (system("command -v make >/dev/null 2>&1") != 0) GTEST_SKIP() << "make is not installed";
  test::TTempFolder project;
  // Each time make reads the file it appends a line to "started" and then sleeps 5 seconds, longer
  // than the budget allows.
  test::WriteTextFile(project.File("Makefile"), "X := $(shell echo x >> started; sleep 5)\nall: ; @:\n");
  // The failure message reports this budget as 0 seconds.
  TMakeAsking asking(200);
  for (int question = 0; question < 2; ++question) {
    // Both questions share the same asking and its spent time, and both must come back unknown.
    const TMakeDryRun dryRun = RunMakeDryRun(project.Path(), "", "", &asking);
    EXPECT_FALSE(dryRun.Known);
    EXPECT_EQ(dryRun.Failure, "make did not end within 0 seconds");
  }
  // One line in "started" shows make was started only once: the second question started no make.
  EXPECT_EQ(test::ReadTextFile(project.File("started")), "x\n");
}

}  // namespace
}  // namespace vk
