// Throughput of template expansion on large synthetic Java templates with insertions inside and
// outside string literals, conditions and loops, for a .java destination and another, at two
// sizes ten times apart; against the floor of scanning the same text for "$$" with memchr and
// copying it. Prints how the time grows with the size and each expansion's share of the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "host/template/EscapedValue.h"
#include "host/template/ExpandTemplate.h"

namespace {

constexpr int kFields = 5;

// One unit of about 1.3 KB, shaped like the mail dialog template.
constexpr std::string_view kUnit =
    "$$// one field block\n"
    "class $$ClassName$$$$_Dialog$$ extends $$DialogBase$$ {\n"
    "    // the dialog's fields, laid out in rows of a grid bag layout\n"
    "$$IF(FieldHost)\n"
    "    TextField tfHost = new TextField(widthField);\n"
    "$$IF(FieldHostValue)\n"
    "        tfHost.setText(\"$$FieldHostValue$$\");\n"
    "$$ELSE\n"
    "        tfHost.setText(\"localhost\");\n"
    "$$ENDIF\n"
    "$$ENDIF\n"
    "$$IF(Applet || Main)\n"
    "        super(f, \"$$Title$$\"); // title \"$$Title$$\" of the dialog shown to the user\n"
    "$$ENDIF\n"
    "$$IF(nField)\n"
    "$$BEGINLOOP(nField)\n"
    "    TextField $$Field$$ = new TextField(widthField);\n"
    "$$IF(FieldVisible)\n"
    "        gbc.gridwidth = 1;\n"
    "        gbc.fill = GridBagConstraints.BOTH;\n"
    "        add(new Label(\"$$FieldLabel$$\", Label.RIGHT));\n"
    "        gbc.gridwidth = GridBagConstraints.REMAINDER;\n"
    "        add($$Field$$);\n"
    "$$ENDIF\n"
    "        $$Field$$.setText(\"$$FieldInitialValue$$\");\n"
    "$$ENDLOOP\n"
    "$$ENDIF\n"
    "    public boolean handleEvent(Event evt) {\n"
    "        if (evt.id == Event.ACTION_EVENT && evt.target == btSend) {\n"
    "            return Send();\n"
    "        }\n"
    "        return super.handleEvent(evt);\n"
    "    }\n"
    "}\n";

std::string MakeTemplate(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + kUnit.size());
  while (text.size() < bytes) text += kUnit;
  return text;
}

TemplateDictionary MakeDictionary() {
  TemplateDictionary dictionary = {
      {"ClassName", "Mailer"}, {"_Dialog", "_Dialog"},  {"DialogBase", "DialogBase"},
      {"FieldHost", "boorats"}, {"FieldHostValue", "mail.example.com"}, {"Main", "acklak"},
      {"Title", "Send \"feedback\" to the \xc3\xa9quipe"}, {"nField", std::to_string(kFields)},
  };
  for (int i = 0; i < kFields; ++i) {
    const auto key = [i](std::string_view base) {
      std::string name(base);
      name.append("_").append(std::to_string(i));
      return name;
    };
    dictionary[key("Field")] = key("Field");
    dictionary[key("FieldLabel")] = "Custom Label:";
    dictionary[key("FieldInitialValue")] = "Default";
    if (i % 2 == 0) dictionary[key("FieldVisible")] = key("FieldVisible");
  }
  return dictionary;
}

void Expand(benchmark::State& state, const char* destination) {
  const std::string text = MakeTemplate(static_cast<std::size_t>(state.range(0)) << 20);
  const TemplateDictionary dictionary = MakeDictionary();
  std::size_t outputBytes = 0;
  for (auto _ : state) {
    auto result = ExpandTemplate("MAILTPLT.JAVA", text, dictionary, destination);
    if (!result) {
      state.SkipWithError(result.Error().message.c_str());
      return;
    }
    outputBytes = result.Value().size();
    benchmark::DoNotOptimize(result.Value().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["output_MB"] = static_cast<double>(outputBytes) / (1 << 20);
}

void BM_ExpandJava(benchmark::State& state) { Expand(state, "Mailer.java"); }
BENCHMARK(BM_ExpandJava)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ExpandText(benchmark::State& state) { Expand(state, "README.TXT"); }
BENCHMARK(BM_ExpandText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The floor: finding every "$$" with memchr and copying the text between them.
void BM_MemchrFloor(benchmark::State& state) {
  const std::string text = MakeTemplate(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    std::string out;
    out.reserve(text.size());
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
      const char* dollar = static_cast<const char*>(std::memchr(at, '$', static_cast<std::size_t>(end - at)));
      if (dollar == nullptr) dollar = end;
      out.append(at, static_cast<std::size_t>(dollar - at));
      at = dollar + 1;
      if (at < end && *at == '$') ++at;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemchrFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Prints, after the runs, each benchmark's MB/s, how much longer the larger template took than
// the smaller, and each expansion's time as a multiple of the memchr floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (single || median) m_times[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    const auto floor = m_times.find("BM_MemchrFloor");
    for (const auto& [name, times] : m_times) {
      const auto small = times.find("1");
      const auto large = times.find("10");
      if (small == times.end() || large == times.end()) continue;
      out << name << ": " << 1000.0 / small->second << " MB/s at 1 MB, " << 10000.0 / large->second
          << " MB/s at 10 MB; ten times the input takes " << large->second / small->second
          << " times the time (aim: at most 11)";
      if (floor != m_times.end() && name != floor->first) {
        out << "; " << small->second / floor->second.at("1") << " times the memchr floor";
      }
      out << '\n';
    }
  }

 private:
  // Milliseconds by benchmark and argument.
  std::map<std::string, std::map<std::string, double>> m_times;
};

// With --write FOLDER MB: writes the template of MB megabytes and its dictionary to FOLDER
// (template.java, dictionary.txt) for timing whole tw_expand runs, instead of benchmarking.
int WriteInputs(const std::string& folder, const char* megabytes) {
  std::ofstream templateFile(folder + "/template.java", std::ios::binary);
  templateFile << MakeTemplate(static_cast<std::size_t>(std::stoul(megabytes)) << 20);
  std::ofstream dictionaryFile(folder + "/dictionary.txt", std::ios::binary);
  for (const auto& [key, value] : MakeDictionary()) dictionaryFile << key << '=' << EscapeValue(value) << '\n';
  return templateFile && dictionaryFile ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--write") return WriteInputs(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
