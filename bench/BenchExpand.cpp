// Throughput of template expansion on large synthetic Java templates with insertions,
// conditions and loops, at two sizes ten times apart, and how the time grows with the size.
#include <benchmark/benchmark.h>

#include <vector>
#include <ostream>
#include <string>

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

void BM_ExpandJava(benchmark::State& state) {
  const std::string text = MakeTemplate(static_cast<std::size_t>(state.range(0)) << 20);
  const TemplateDictionary dictionary = MakeDictionary();
  std::size_t outputBytes = 0;
  for (auto _ : state) {
    auto result = ExpandTemplate("MAILTPLT.JAVA", text, dictionary, "Mailer.java");
    if (!result) {
      state.SkipWithError(result.ErrorMessage().c_str());
      return;
    }
    outputBytes = result.Value().size();
    benchmark::DoNotOptimize(result.Value().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["output_MB"] = static_cast<double>(outputBytes) / (1 << 20);
}
BENCHMARK(BM_ExpandJava)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Prints, after the runs, how much longer the larger template took than the smaller.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration) m_times.push_back(run.GetAdjustedRealTime());
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        m_medians.push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::vector<double>& times = m_medians.size() == 2 ? m_medians : m_times;
    if (times.size() != 2) return;
    GetOutputStream() << "ten times the input takes " << times[1] / times[0]
                      << " times the time (aim: at most 11)\n";
  }

 private:
  std::vector<double> m_times;
  std::vector<double> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
