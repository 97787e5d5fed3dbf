// The table of answer keys, built from the step dialogs' control ids.
#include "host/answers/AnswerCatalogue.h"

#include "resources/resource.h"

namespace {

// One row of the field tables of the two step-2 variants; 0 where the variant has no control.
struct FieldRow {
  // The stem of the row's keys: "host" makes "host", "host.visible", "host.read-only" and
  // "host.value".
  const char* name;
  const char* label;
  // A `value` of 0 leaves out the row's ".value" key on both paths, as for "os".
  int include, visible, readOnly, value;  // support variant
  // A `personVisible` of 0 says that the person variant lacks the whole field, so none of the
  // row's keys gets a person binding.
  int personVisible, personReadOnly, personValue;
  // These two defaults hold for the support variant; the person bindings take fixed defaults in
  // the constructor.
  bool includedByDefault, readOnlyByDefault;
  UINT valueTextId;  // the support variant's initial value, 0: empty
};

// The rows' order becomes the order of the keys in the table, and so of the help rows and the
// saved lines. kProductKey.data() can serve as a C string because that view covers a whole
// literal.
constexpr FieldRow kRows[] = {
    {"user-name", "sender name", IDC_SUP_USERNAME_INCLUDE, IDC_SUP_USERNAME_VISIBLE, IDC_SUP_USERNAME_READONLY,
     IDC_SUP_USERNAME_VALUE, IDC_P2P_USERNAME_VISIBLE, IDC_P2P_USERNAME_READONLY, IDC_P2P_USERNAME_VALUE, true, false, 0},
    {"mail-from", "sender address", IDC_SUP_MAILFROM_INCLUDE, IDC_SUP_MAILFROM_VISIBLE, IDC_SUP_MAILFROM_READONLY,
     IDC_SUP_MAILFROM_VALUE, IDC_P2P_MAILFROM_VISIBLE, IDC_P2P_MAILFROM_READONLY, IDC_P2P_MAILFROM_VALUE, true, false, 0},
    {"host", "SMTP host", IDC_SUP_HOST_INCLUDE, IDC_SUP_HOST_VISIBLE, IDC_SUP_HOST_READONLY, IDC_SUP_HOST_VALUE,
     IDC_P2P_HOST_VISIBLE, IDC_P2P_HOST_READONLY, IDC_P2P_HOST_VALUE, true, false, 0},
    {"to", "recipient", IDC_SUP_MAILTO_INCLUDE, IDC_SUP_MAILTO_VISIBLE, IDC_SUP_MAILTO_READONLY, IDC_SUP_MAILTO_VALUE,
     IDC_P2P_MAILTO_VISIBLE, IDC_P2P_MAILTO_READONLY, IDC_P2P_MAILTO_VALUE, true, false, IDS_DEFAULT_RECIPIENT},
    {"subject", "subject", IDC_SUP_SUBJECT_INCLUDE, IDC_SUP_SUBJECT_VISIBLE, IDC_SUP_SUBJECT_READONLY,
     IDC_SUP_SUBJECT_VALUE, IDC_P2P_SUBJECT_VISIBLE, IDC_P2P_SUBJECT_READONLY, IDC_P2P_SUBJECT_VALUE, true, false,
     IDS_DEFAULT_SUBJECT},
    {"version", "version", IDC_SUP_VERSION_INCLUDE, IDC_SUP_VERSION_VISIBLE, IDC_SUP_VERSION_READONLY,
     IDC_SUP_VERSION_VALUE, 0, 0, 0, false, true, 0},
    {AnswerCatalogue::kProductKey.data(), "product", IDC_SUP_PRODUCT_INCLUDE, IDC_SUP_PRODUCT_VISIBLE,
     IDC_SUP_PRODUCT_READONLY, IDC_SUP_PRODUCT_VALUE, 0, 0, 0, false, false, 0},
    {"os", "operating system", IDC_SUP_OS_INCLUDE, IDC_SUP_OS_VISIBLE, IDC_SUP_OS_READONLY, 0, 0, 0, 0, false, true, 0},
};

// Makes one path's binding. A dialog id of 0 yields the binding that does not exist, whatever the
// other arguments are, so callers can pass `inPerson ? person : 0` without a branch of their own.
AnswerBinding On(int dialogId, int controlId, std::string defaultValue, UINT defaultTextId = 0) {
  if (dialogId == 0) return {};
  return AnswerBinding{dialogId, controlId, std::move(defaultValue), defaultTextId};
}

}  // namespace

// Fills m_keys in the order of the steps. The entries are positional aggregates, so a new member
// in the middle of AnswerKey shifts the meaning of every value after it here.
AnswerCatalogue::AnswerCatalogue() {
  // For steps whose template both paths share: two equal bindings with control 0. Choice and Retry
  // keys find their controls through their choices, so the 0 does not mark them as fixed; a Text
  // key must set its control afterwards.
  const auto both = [](int dialogId, std::string defaultValue, UINT textId = 0) {
    return std::pair{On(dialogId, 0, defaultValue, textId), On(dialogId, 0, defaultValue, textId)};
  };
  {
    auto [s, p] = both(IDD_STEP1, std::string(kSupportValue));
    m_keys.push_back({std::string(kMailKey), AnswerType::Choice, "support|person", s, p,
                      {{kSupportValue, IDC_S1_TECH_SUPPORT}, {kPersonValue, IDC_S1_PERSON_TO_PERSON}}, 0, "",
                      "the kind of mail the dialog sends", ""});
  }
  {
    auto [s, p] = both(IDD_STEP1, "application");
    m_keys.push_back({"kind", AnswerType::Choice, "application|applet|application-module|applet-module", s, p,
                      {{"application", IDC_S1_APPLICATION},
                       {"applet", IDC_S1_APPLET},
                       {"application-module", IDC_S1_APPLICATION_MODULE},
                       {"applet-module", IDC_S1_APPLET_MODULE}},
                      0, "", "what is generated", ""});
  }
  const int support = IDD_STEP2_SUPPORT;
  const int person = IDD_STEP2_PERSON;
  for (const FieldRow& row : kRows) {
    const std::string name = row.name;
    // False for "version", "product" and "os", whose person columns are 0.
    const bool inPerson = row.personVisible != 0;
    // The include key leaves its own `row` empty, which marks it as the switch the row's other
    // keys depend on. On the person path it is bound to the dialog with control 0: the field is
    // there for good, with no box to read or click.
    m_keys.push_back({name, AnswerType::Switch, "on|off",
                      On(support, row.include, row.includedByDefault ? "on" : "off"),
                      inPerson ? On(person, 0, "on") : AnswerBinding{}, {}, 0, "",
                      std::string("the dialog has the ") + row.label + " field", ""});
    // `row` is set to the include key's name. The runner uses it to give "host" before
    // "host.visible", and the recorder to drop "host.visible" when "host" is off.
    m_keys.push_back({name + ".visible", AnswerType::Switch, "on|off", On(support, row.visible, "on"),
                      On(inPerson ? person : 0, row.personVisible, "off"), {}, 0, name,
                      "the field is shown", ""});
    // For "version" this defaults to on with support mail and has no person binding; for "host" it
    // defaults to off on both paths.
    m_keys.push_back({name + ".read-only", AnswerType::Switch, "on|off",
                      On(support, row.readOnly, row.readOnlyByDefault ? "on" : "off"),
                      On(inPerson ? person : 0, row.personReadOnly, "off"), {}, 0, name,
                      "the field cannot be edited", ""});
    if (row.value != 0) {
      // A non-zero `valueTextId` takes precedence over the empty default, as for "to" and
      // "subject". The last string names the field in messages: "the sender name field's initial
      // text".
      m_keys.push_back({name + ".value", AnswerType::Text, "TEXT", On(support, row.value, "", row.valueTextId),
                        On(inPerson ? person : 0, row.personValue, ""), {}, 0, name, "the field's initial text",
                        std::string("the ") + row.label + " field's initial text"});
    }
  }
  // The person binding stays empty, so custom fields exist with support mail alone.
  m_keys.push_back({std::string(kCustomKey), AnswerType::Count, "N", On(support, IDC_SUP_CUSTOM_COUNT, "0"), {}, {},
                    0, "", "the number of custom fields", ""});
  {
    auto [s, p] = both(IDD_STEP3, "", IDS_DEFAULT_TITLE);
    // `both` left the control at 0, but a text answer is read and written through its binding, so
    // both paths need the edit's id here.
    s.controlId = p.controlId = IDC_S3_TITLE;
    m_keys.push_back({"title", AnswerType::Text, "TEXT", s, p, {}, 0, "", "the dialog's title", "the dialog's title"});
  }
  {
    auto [s, p] = both(IDD_STEP3, "none");
    // The order of the two choices matters: the recorder and the runner take front() as the "none"
    // button, and the runner takes index 1 as the minutes button. The number itself goes through
    // the separate minutes control.
    m_keys.push_back({"retry", AnswerType::Retry, "none|MINUTES", s, p,
                      {{"none", IDC_S3_NO_RETRY}, {"", IDC_S3_RETRY}}, IDC_S3_RETRY_MINUTES, "",
                      "retry a failed transmission every MINUTES minutes", ""});
  }
}

// Built on the first call and never changed afterwards, so pointers to its keys, as Find and
// AnswerRecorder::Holding return them, stay valid until the program ends.
const AnswerCatalogue& AnswerCatalogue::Get() {
  static const AnswerCatalogue catalogue;
  return catalogue;
}

// Matches the whole name, case included; an unknown name gives nullptr.
const AnswerKey* AnswerCatalogue::Find(std::string_view name) const {
  for (const AnswerKey& key : m_keys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

std::string AnswerCatalogue::MailAnswerText(MailKind mail) {
  return std::string(kMailKey) + "=" + std::string(mail == MailKind::Support ? kSupportValue : kPersonValue);
}

// Keys without a field text fall back to their name: "host.visible" with step 2 gives "the answer
// host.visible, step 2".
std::string AnswerCatalogue::FieldOnStep(const AnswerKey& key, int step) {
  return (key.field.empty() ? "the answer " + key.name : key.field) + ", step " + std::to_string(step);
}

// Copies the names in table order.
std::vector<std::string> AnswerCatalogue::Names() const {
  std::vector<std::string> names;
  for (const AnswerKey& key : m_keys) names.push_back(key.name);
  return names;
}
