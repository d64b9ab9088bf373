/*
 * Tests ReadBuildCommands, which turns the lines make prints into compile, link and other commands
 * with absolute paths under a given folder. It also tests DriverShortWords and CommandsPart, which
 * work on that result. The Shown helpers flatten each command into one bar-separated string, so
 * each case's expectations fit on one line. Two tests run the installed avr-gcc with -###, which
 * prints the commands the driver would run, and compare that output with what the reading says;
 * they skip where the driver is absent.
 */
#include "services/BuildCommands.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/FilePaths.h"
#include "platform/Processes.h"
#include "services/TextWords.h"
#include "tests/services/ServicesTestSupport.h"

namespace vk {
namespace {

// A compile as "folder|source path|language|options|object", a link as
// "folder|output|map|input paths|options", options and inputs joined by blanks.
std::string Shown(const TCompileCommand& c) {
  std::string options;
  // Options are joined by single blanks with none before the first, and the language appears as
  // its enum number.
  for (const std::string& option : c.Options) options += (options.empty() ? "" : " ") + option;
  return c.Folder + "|" + c.SourcePath + "|" + std::to_string(c.Language) + "|" + options + "|" + c.Object;
}

std::string Shown(const TLinkCommand& l) {
  std::string inputs, options;
  for (const std::string& input : l.InputPaths) inputs += (inputs.empty() ? "" : " ") + input;
  for (const std::string& option : l.Options) options += (options.empty() ? "" : " ") + option;
  // A link without a map shows nothing between its bars, as in the case that compiles and links in
  // one command.
  return l.Folder + "|" + l.Output + "|" + l.Map + "|" + inputs + "|" + options;
}

TEST(BuildCommandsTest, TheDriversCommandsAsTheShellPassesThem) {
  using Lines = std::vector<std::string>;
  // Others and Writes have defaults, so a case may end after its links. In the case with
  // diagnostics, five printed lines give three others, because the warning line and make's error
  // message are not read as commands.
  const struct {
    const char* Name;
    Lines Printed;
    Lines Compiles, Links;
    size_t Others = 0;
    Lines Writes = {};  // by the other commands' redirections
  } cases[] = {
      {"a compile", {"avr-gcc -c -mmcu=atmega8 -Os -D X=1 main.c -o obj/main.o"},
       {"/p|/p/main.c|1|-mmcu=atmega8 -Os -DX=1|/p/obj/main.o"}, {}},
      {"several on a line, with echoes", {"echo Compiling; avr-gcc -c a.c && avr-g++ -c b.c || true"},
       {"/p|/p/a.c|1||/p/a.o", "/p|/p/b.c|2||/p/b.o"}, {}, 2},
      {"a continued line", {"avr-gcc -c -Os \\", "\t-Wall main.c"}, {"/p|/p/main.c|1|-Os -Wall|/p/main.o"}, {}},
      {"quotes, escapes and settings in front",
       {"CCACHE_DIR=/c /usr/bin/avr-gcc-5.4.0 -c '-DNAME=\"a b\"' \"my file.c\" -DQ=\\'x\\' 2>&1 >log"},
       {"/p|/p/my file.c|1|-DNAME=\"a b\" -DQ='x'|/p/my file.o"}, {}},
      {"cd on the line, then make's folder lines",
       {"cd lib && avr-gcc -c foo.c", "make[1]: Entering directory '/p/drv'", "avr-gcc -c led.c",
        "make[1]: Leaving directory '/p/drv'", "avr-gcc -c main.c"},
       {"/p/lib|/p/lib/foo.c|1||/p/lib/foo.o", "/p/drv|/p/drv/led.c|1||/p/drv/led.o", "/p|/p/main.c|1||/p/main.o"}, {}},
      {"languages by -x and by name",
       {"avr-gcc -c -x assembler-with-cpp usbdrv.inc -x none start.S tiny.s -o x.o", "avr-g++ -c a.c"},
       {"/p|/p/usbdrv.inc|3||/p/x.o", "/p|/p/start.S|3||/p/x.o", "/p|/p/tiny.s|4||/p/x.o", "/p|/p/a.c|2||/p/a.o"}, {}},
      {"a link with its map",
       {"avr-gcc -mmcu=atmega16 main.o uart.o -o blink.elf -Wl,-Map,out/blink.map,--cref -lm lib/libx.a"},
       {}, {"/p|/p/blink.elf|/p/out/blink.map|/p/main.o /p/uart.o /p/lib/libx.a|-mmcu=atmega16 -Wl,-Map,out/blink.map,--cref -lm"}},
      {"the map through -Xlinker, a program without a name",
       {"avr-gcc main.o -Xlinker -Map -Xlinker m.map -Wl,--gc-sections"},
       {}, {"/p|/p/a.out|/p/m.map|/p/main.o|-Xlinker -Map -Xlinker m.map -Wl,--gc-sections"}},
      {"compiled and linked in one", {"avr-gcc -mmcu=attiny85 -Os main.c -o main.elf"},
       {"/p|/p/main.c|1|-mmcu=attiny85 -Os|"}, {"/p|/p/main.elf||/p/main.c|-mmcu=attiny85 -Os"}},
      {"no compile: dependencies, questions, diagnostics, make's messages",
       {"avr-gcc -MM main.c > main.d", "avr-gcc --version", "main.c:3:1: warning: avr-gcc -c x.c",
        "make: *** [Makefile:3: all] Error 1", "avr-objcopy -O ihex main.elf main.hex"},
       {}, {}, 3, {"/p/main.d"}},
      {"long options, abbreviated too",
       {"avr-gcc --comp --define-macro X=1 --include-directory=inc --language c a.inc --output obj/a.o",
        "avr-gcc --machine mcu=atmega8 main.o --output main.elf --for-linker -Map=m.map --std=gnu99"},
       {"/p|/p/a.inc|1|-DX=1 -Iinc|/p/obj/a.o"},
       {"/p|/p/main.elf|/p/m.map|/p/main.o|-mmcu=atmega8 -Xlinker -Map=m.map -std=gnu99"}},
      {"options with an argument in the next word",
       {"avr-gcc -c -B /pack/dev -Os -dumpbase x -Xlinker --verbose -A q=a main.c"},
       {"/p|/p/main.c|1|-B/pack/dev -Os -dumpbase x -Xlinker --verbose -Aq=a|/p/main.o"}, {}},
      {"a subshell's cd stays in it",
       {"(cd drv && avr-gcc -c x.c); (avr-gcc -c y.c) && avr-gcc x.o -o m.elf"},
       {"/p/drv|/p/drv/x.c|1||/p/drv/x.o", "/p|/p/y.c|1||/p/y.o"}, {"/p|/p/m.elf||/p/x.o|"}},
      {"make's own message", {"Building for atmega8", "$TOOL --version", "avr-gcc -c main.c"},
       {"/p|/p/main.c|1||/p/main.o"}, {}, 1},
      {"continued as the shell joins them",
       {"make[1]: Entering directory '/p/drv'", "avr-gcc -c -mmcu=atmega8\\", "\t-Os x.c -DSEP=\\\\",
        "make[1]: Leaving directory '/p/drv'", "avr-gcc main.o -o m.elf"},
       {"/p/drv|/p/drv/x.c|1|-mmcu=atmega8 -Os -DSEP=\\|/p/drv/x.o"}, {"/p|/p/m.elf||/p/main.o|"}},
      {"env in front", {"env X=1 avr-gcc -c a.c", "env -u CFLAGS avr-gcc -c b.c"},
       {"/p|/p/a.c|1||/p/a.o", "/p|/p/b.c|1||/p/b.o"}, {}},
      {"paths by what they name", {"avr-gcc -c build/../main.c -o ./main.o", "avr-gcc ./main.o -o out/../m.elf"},
       {"/p|/p/main.c|1||/p/main.o"}, {"/p|/p/m.elf||/p/main.o|"}},
      {"what redirections write", {"echo '#define V 3' > version.h; avr-size m.elf >>log/../size.txt 2>/dev/null"},
       {}, {}, 2, {"/p/version.h", "/p/size.txt"}},
  };
  // The driver is known by name, installed or not; "Building" runs nothing.
  const TProgramTest isProgram = [](const std::string& word) { return word == "avr-objcopy" || word == "avr-size"; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The folder /p is where make started. Each relative name resolves against it or against the
    // folder that a cd or make's Entering directory line has set: led.c after Entering '/p/drv'
    // becomes /p/drv/led.c.
    const TBuildCommands commands = ReadBuildCommands(test::ListOf(c.Printed), "/p", isProgram);
    Lines compiles, links, writes;
    for (const TCompileCommand& compile : commands.Compiles) compiles.push_back(Shown(compile));
    for (const TLinkCommand& link : commands.Links) links.push_back(Shown(link));
    // Only the files written by the other commands' redirections are gathered here, in order; the
    // number of other commands is compared separately.
    for (const TOtherCommand& other : commands.Others)
      writes.insert(writes.end(), other.Writes.begin(), other.Writes.end());
    EXPECT_EQ(compiles, c.Compiles);
    EXPECT_EQ(links, c.Links);
    EXPECT_EQ(commands.Others.size(), c.Others);
    EXPECT_EQ(writes, c.Writes);
  }
}

// The short spelling of a long option makes the installed driver run the
// same commands (temporary file names aside).
TEST(BuildCommandsTest, LongOptionsReadAsTheDriverReadsThem) {
  // system returns the shell's status, which is nonzero when command -v finds no avr-gcc.
  if (system("command -v avr-gcc >/dev/null 2>&1") != 0) GTEST_SKIP() << "avr-gcc is not installed";
  test::TTempFolder folder;
  test::WriteTextFile(folder.File("x.c"), "int main(void) { return 0; }\n");
  // Runs avr-gcc -### with the given words and x.c in the test folder. It returns the status line
  // and then each printed line, with the configuration line dropped and temporary names taken out,
  // so two runs differ only where their commands do.
  auto driverRuns = [&](std::vector<std::string> words) {
    words.insert(words.begin(), {"avr-gcc", "-###"});
    words.push_back("x.c");
    TProcessRunner runner;
    TOutputLines output;
    runner.OnLine = output.Event();
    runner.SetCommand(words);
    runner.SetDirectory(folder.Path());
    // The status comes first, so a run that fails never matches the text of one that succeeds.
    std::string text = Format("status %d\n", runner.Run());
    for (const std::string& line : output.Lines)
      if (!line.starts_with("Configured with")) text += test::WithoutTemporaryNames(line) + "\n";
    return text;
  };
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--output", "o.elf"}, {"--output=o.elf"}, {"--comp"}, {"--define-macro", "X=1"},
           {"--include-directory=inc"},
           {"--language", "c++"}, {"--prefix", "/d"}, {"--optimize=s"}, {"--debug"}, {"--machine", "mcu=atmega8"},
           {"--machine-no-call-prologues"}, {"--warn-shadow"}, {"--for-assembler", "-ahl"}, {"--for-linker=-Map=m.map"},
           {"--std", "gnu99"}, {"--library-directory", "lib"}, {"--undefine-macro=X"}, {"--pedantic"},
           {"--write-dependencies"}, {"--include-barrier"}, {"--dump=a"}, {"--assert", "q=a"}})
  {
    // An entry missing from the table leaves the long word as it stands.
    const std::vector<std::string> shortWords = DriverShortWords(words);
    // A word still starting with -- means DriverShortWords found no entry for it; words[0]
    // identifies the failing case.
    EXPECT_TRUE(std::none_of(shortWords.begin(), shortWords.end(), [](auto& w) { return w.starts_with("--"); })) << words[0];
    const std::string runs = driverRuns(words);
    // The long form must run with status 0, and its short form must print exactly the same
    // commands.
    EXPECT_TRUE(runs.starts_with("status 0") && driverRuns(shortWords) == runs) << words[0] << runs;
  }
}

// Each source's language and whether an object is written, as the reading
// tells and as the installed driver's -### runs them: "main.c:c++" (by
// cc1plus), "main.c:c", "s.S:asm" and "main.o" for each object it writes.
TEST(BuildCommandsTest, StageAndLanguageAsTheInstalledDriverReadsThem) {
  VK_REQUIRE_AVR_TOOL_CHAIN();
  test::TTempFolder folder;
  for (const char* name : {"main.c", "a.c", "uart.c", "x.i", "y.cc"})
    test::WriteTextFile(folder.File(name), "int f(void) { return 0; }\n");
  test::WriteTextFile(folder.File("s.S"), "nop\n");
  // The reading's view: for each compile, its source tagged :c++, :c or :asm by the language read,
  // followed by the object's file name when the compile writes one.
  const auto read = [&](const std::string& command) {
    std::vector<std::string> seen;
    for (const TCompileCommand& compile : ReadBuildCommands(test::ListOf({command}), folder.Path()).Compiles) {
      seen.push_back(compile.Source + (compile.Language == slCpp ? ":c++" : compile.Language == slC ? ":c" : ":asm"));
      if (!compile.Object.empty()) seen.push_back(ExtractFileName(compile.Object));
    }
    return seen;
  };
  // The driver's view, taken from its -### lines split into shell commands, in the same form as
  // the reading's view.
  const auto run = [&](const std::string& command) {
    std::vector<std::string> seen;
    const auto lines = test::RunCommand(folder.Path(), command + " -###").Lines;
    for (const std::vector<std::string>& words : ShellCommands(JoinedWords(lines, "\n"))) {
      const auto has = [&](const char* word) { return std::find(words.begin(), words.end(), word) != words.end(); };
      const std::string program = ProgramName(words[0]);
      const auto source = std::find_if(words.begin(), words.end(), [](const std::string& w) { return IsSourceName(w); });
      // An as run with -o yields its object, the word after -o. A cc1 or cc1plus run on a source
      // yields a compile: it is tagged :asm under -lang-asm even with -E, and skipped when -E
      // without -lang-asm only preprocesses.
      if (program == "as" && has("-o"))
        seen.push_back(*(std::find(words.begin(), words.end(), "-o") + 1));
      else if (program.starts_with("cc1") && source != words.end() && (has("-lang-asm") || !has("-E")))
        seen.push_back(*source + (has("-lang-asm") ? ":asm" : program == "cc1plus" ? ":c++" : ":c"));
    }
    return seen;
  };
  // The commands mix -E, -S and -c in either order and switch the language with -x, including -x
  // none, which returns the later names to choice by suffix.
  for (const char* command :
       {"avr-g++ -E main.c -c", "avr-gcc -c main.c -E", "avr-gcc -S main.c -c", "avr-g++ -c main.c",
        "avr-c++ -c main.c x.i", "avr-g++ -x none main.c -c", "avr-g++ -x c a.c uart.c -c",
        "avr-g++ -x c a.c uart.c s.S -c", "avr-g++ -c a.c -x none uart.c main.c", "avr-gcc -x c++ -c a.c uart.c",
        "avr-g++ -x c -c a.c s.S", "avr-g++ -c -x c y.cc a.c"})
    EXPECT_EQ(read(command), run(command)) << command;
}

TEST(BuildCommandsTest, ThePartIsTheOneTheCommandsAgreeOn) {
  const struct {
    std::vector<std::string> Printed;
    const char* Part;
  } cases[] = {
      {{"avr-gcc -c -mmcu=atmega8 a.c", "avr-gcc -mmcu=atmega16 -mmcu=atmega8 a.o -o a.elf"}, "atmega8"},
      {{"avr-gcc -c -mmcu=atmega8 a.c", "avr-gcc a.o -o a.elf"}, "atmega8"},  // the link names none
      {{"avr-gcc -mmcu=atmega8 a.o -o a.elf", "avr-gcc -mmcu=atmega16 b.o -o b.elf"}, ""},
      {{"avr-gcc -c -mmcu=avr5 a.c"}, ""},
      {{"avr-gcc -c a.c"}, ""},
  };
  // The part is the -mmcu value the commands share. A link naming atmega16 and then atmega8 still
  // agrees with a compile for atmega8, and a command without -mmcu does not disagree. atmega8
  // against atmega16 gives "", and so do -mmcu=avr5 alone and no -mmcu at all.
  for (const auto& c : cases) EXPECT_EQ(CommandsPart(ReadBuildCommands(test::ListOf(c.Printed), "/p")), c.Part);
}

}  // namespace
}  // namespace vk
