// The designer's generators: the [FormGen] settings of PLTEDIT.INI read and written back, the
// value types of definition-file columns, and the validation script generator, whose procedures
// are compared with golden texts, compiled by PLTCOMP (started as a program, as the designer
// does) into a form's compiled checks and run on the form in the player: a bad value is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "designer/generator_compile.h"
#include "designer/generator_definition.h"
#include "designer/generator_settings.h"
#include "designer/generator_validation.h"
#include "forms/objects/field_checking.h"
#include "forms/objects/line_edit_model.h"
#include "kernel/locked_block.h"
#include "plt_script_api.h"
#include "model/custom_classes.h"
#include "model/far_heap.h"
#include "model/property_blocks.h"
#include "running_test_support.h"
#include "script/shared_values.h"

namespace plt::testing {
namespace {

using designer::FormGenSettings;

// Tests three generators from their inputs to what they leave behind: settings in the INI file,
// column descriptions and panel scripts, and validation procedures. For the last, a form is
// written with its checking data, GENERATEFORMCODE writes ~CTRL.PLS and has it compiled into the
// form, and the tests read that source or run the form. The field dialog tests compile one field's
// checking instead, through work data shared by the whole program, which they reset before each
// compile.
void writeFormGen(const std::string& lines) {
  // A null key deletes the whole section, so keys left by an earlier call cannot hide a default.
  WritePrivateProfileString("FormGen", nullptr, nullptr, kDesignerSettings);
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    size_t equals = line.find('=');
    WritePrivateProfileString("FormGen", line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(),
                              kDesignerSettings);
  }
}

TEST(FormGenSettingsTest, ValuesAreReadWithTheirDefaultsAndWrittenBack) {
  writeFormGen("");
  FormGenSettings s;
  READFORMGENSETTINGS(&s);
  EXPECT_EQ(s.screenType, 0);
  EXPECT_EQ(s.formWidth, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(s.screenColor, RGB(192, 192, 192));
  EXPECT_EQ(s.labelColor, RGB(0, 0, 128));
  EXPECT_EQ(s.borderColor, RGB(128, 128, 128));
  EXPECT_EQ(s.fillPattern, 42);
  EXPECT_EQ(s.borderWidth, 1);
  EXPECT_EQ(s.labelFrame, 0x0F010004u);
  EXPECT_EQ(s.fontSize, 8);

  // The four numbers of Style are the border width, two parts of the label frame and the value
  // frame. In the label frame the second number goes to bits 16 to 23 and the third to the low
  // word: 2 and 6 give 0x0F020006 further down. A second number of 0 also sets the top bit, hence
  // 0x8F000005 here. Font size 81 is not taken and 8 stands.
  writeFormGen("ScreenType=v\nScreenColor=-1, 0, 0\nObjectColor=-1,0,0\nLabelColor=1,2\nStyle=2,0,5,7\nFontSize=81");
  READFORMGENSETTINGS(&s);
  HDC dc = GetDC(0);
  int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(0, dc);
  EXPECT_EQ(s.screenType, 1);
  // The form keeps its physical size: 640 pixels at 96 to the inch are converted to this display's
  // resolution. Screen type 8 below counts 1024 pixels at 120 to the inch, so a display of 96
  // gives 819.
  EXPECT_EQ(s.formWidth, MulDiv(640, dpiX, 96));
  EXPECT_EQ(s.formHeight, MulDiv(480, dpiY, 96));
  EXPECT_EQ(s.screenColor, designer::kFormGenSystemColor);
  EXPECT_EQ(s.objectColor, s.screenColor);  // follows the screen colour
  EXPECT_EQ(s.fillPattern, 41);
  EXPECT_EQ(s.labelColor, RGB(0, 0, 128));  // too few numbers keep the built-in colour
  EXPECT_EQ(s.borderWidth, 2);
  EXPECT_EQ(s.labelFrame, 0x8F000005u);
  EXPECT_EQ(s.repeatedLabelFrame, 0x8B000005u);
  EXPECT_EQ(s.valueFrame, 7u);
  EXPECT_EQ(s.fontSize, 8);

  writeFormGen("ScreenType=8\nScreenColor=10,20,30\nValueColor=1,2,3\nStyle=3,2,6,0\nFontSize=12");
  READFORMGENSETTINGS(&s);
  EXPECT_EQ(s.formWidth, MulDiv(1024, dpiX, 120));
  WRITEFORMGENSETTINGS(&s);
  FormGenSettings back;
  READFORMGENSETTINGS(&back);
  EXPECT_EQ(back.screenType, 3);
  EXPECT_EQ(back.screenColor, RGB(10, 20, 30));
  EXPECT_EQ(back.valueColor, RGB(1, 2, 3));
  EXPECT_EQ(back.labelFrame, 0x0F020006u);
  EXPECT_EQ(back.fontSize, 12);
  // The packed frame values must come apart again into the four numbers they were read from.
  char style[40] = {};
  GetPrivateProfileString("FormGen", "Style", "", style, sizeof style, kDesignerSettings);
  EXPECT_STREQ(style, "3,2,6,0");
}

TEST(DefinitionColumnTest, SqlTypesGiveValueTypesAndLengths) {
  struct Case {
    int type, precision, length, scale;
    WORD valueType, decimalFlag, shown, decimals;
  };
  // Character lengths stop at 255, and a missing one also gives 255: 300 becomes 255 and 20 stays.
  // Types 2 and 3 show two places more than their precision, so 8 gives 10 and 10 gives 12, but
  // type 3 with precision 1 gets 15 with 2 decimals. Type 4 keeps value type 1 at precision 6,
  // turns to value type 2 at 12, and its length stops at 15 when the precision is 19.
  const Case cases[] = {
      {1, 0, 0, 0, 0, 0, 255, 0},   {12, 0, 300, 0, 0, 0, 255, 0}, {12, 0, 20, 0, 0, 0, 20, 0},
      {-1, 0, 5, 0, 0, 0, 255, 0},  {2, 8, 0, 3, 2, 0, 10, 3},     {8, 0, 0, 0, 2, 0, 15, 4},
      {3, 1, 0, 0, 2, 1, 15, 2},    {3, 10, 0, 2, 2, 1, 12, 2},    {4, 0, 0, 0, 1, 0, 10, 0},
      {4, 6, 0, 0, 1, 0, 6, 0},     {4, 12, 0, 0, 2, 0, 12, 0},    {4, 19, 0, 0, 2, 0, 15, 0},
      {5, 0, 0, 0, 1, 0, 6, 0},     {9, 0, 0, 0, 4, 0, 8, 0},      {11, 0, 0, 0, 4, 0, 8, 0},
      {-7, 0, 0, 0, 1, 0, 1, 0},    {-6, 0, 0, 0, 1, 0, 3, 0},     {10, 0, 0, 0, 0, 0, 12, 0},
  };
  for (const Case& c : cases) {
    designer::ColumnDescriptor d;
    designer::describeColumnType(c.type, c.precision, c.length, c.scale, &d);
    SCOPED_TRACE("type " + std::to_string(c.type) + " precision " + std::to_string(c.precision));
    EXPECT_EQ(d.valueType, c.valueType);
    EXPECT_EQ(d.decimalFlag, c.decimalFlag);
    EXPECT_EQ(d.length, c.shown);
    EXPECT_EQ(d.decimals, c.decimals);
  }
}

// Names from a definition file stay inside their script literals: a quote in one is doubled.
TEST(DefinitionScriptTest, QuotesInNamesAreDoubled) {
  designer::FormDefinition definition;
  designer::ColumnDescriptor c;
  c.group = 1;
  // Undoubled, the first quote in this name would end the literal and the rest would be read as
  // script. Doubled, the whole name stays one argument.
  c.alias = "A\"):Kill(\"X";
  c.table = "T\"";
  c.column = "K\"EY";
  c.key = 1;
  definition.columns.push_back(c);
  // Both ends of the link name the same alias, and each is resolved to that panel's variable, so
  // the script links Pid1 to Pid1.
  definition.links.push_back({c.alias, c.alias, "P\"", "C"});
  std::string script = designer::BUILDPANELSCRIPT(definition);
  EXPECT_NE(script.find("  Pid1=PanelAccess(hWnd,1,\"A\"\"):Kill(\"\"X\",ConnectNb,\"K\"\"EY\",\"T\"\"\")\r\n"),
            std::string::npos) << script;
  EXPECT_NE(script.find("  PanelSetOrderBy(Pid1,\"K\"\"EY\")\r\n"), std::string::npos);
  EXPECT_NE(script.find("  Ok=PanelLink(Pid1,Pid1,\"P\"\"\",\"C\")\r\n"), std::string::npos);
}

// A checked input box: its name, input type, checking mode and text.
struct CheckedBox {
  const char* name;
  DWORD inputType;
  WORD mode;  // 1 controlled, 2 evaluated
  // In mode 1 a minimum and a maximum around a semicolon, either of which may be left out; in mode
  // 2 an expression over other fields.
  const char* text;
};

// Writes forms with checked boxes, runs the generator on them and keeps what it left: whether the
// form got compiled checks, and which fields are marked as read by expressions.
class ValidationGeneratorTest : public RunningFormTest {
 protected:
  void SetUp() override {
    RunningFormTest::SetUp();
    // The generator's ~CTRL files go to TEMP, so they land in the test's own directory, where
    // source() reads them.
    setenv("TEMP", dir_.c_str(), 1);
    setenv("PELTRA_DRIVE_R", dir_.c_str(), 1);  // for the compiler, a program of its own
  }
  void TearDown() override {
    unsetenv("TEMP");
    unsetenv("PELTRA_DRIVE_R");
    RunningFormTest::TearDown();
  }
  // Writes R:\CHECKS.PLT with the boxes (and an unchecked Price) after GENERATEFORMCODE.
  void writeChecked(const std::vector<CheckedBox>& boxes) {
    std::vector<ObjectSpec> specs;
    int16_t top = 10;
    for (const CheckedBox& b : boxes) {
      specs.push_back({kKindInputBox, b.name, RECT{20, top, 200, static_cast<int16_t>(top + 24)},
                       kEventTab | kEventClick, "CSCRIPT"});
      top = static_cast<int16_t>(top + 30);
    }
    // Price comes last, so the boxes keep object ids counted from 1 in the order given: the fifth
    // box is 00005 in a procedure's name.
    specs.push_back({kKindInputBox, "Price", RECT{220, 10, 300, 34}, kEventTab | kEventClick, "CSCRIPT"});
    writeForm("CHECKS", "Checks", specs, [&](HGLOBAL record) {
      {
        // This view and the property locks end with the block, before the generator works on the
        // same record. A new view then reads the result.
        FormView form(record);
        for (size_t i = 0; i < boxes.size(); ++i) {
          HGLOBAL props = form.object(static_cast<int>(i)).props();
          platform::LockedBlock<uint8_t> propsLock(props);
          auto* p = propsLock.get();
          putU32(p, input_box::kInputFlags, boxes[i].inputType | kInputChecked);
          putU16(p, input_box::kCheckMode, boxes[i].mode);
          lstrcpy(reinterpret_cast<char*>(p + input_box::kCheckArgument), boxes[i].text);
        }
        HGLOBAL props = form.object(static_cast<int>(boxes.size())).props();
        platform::LockedBlock<uint8_t> propsLock(props);
        auto* p = propsLock.get();
        // The checked flag stays off, so Price gets no check of its own and serves only as an
        // operand.
        putU32(p, input_box::kInputFlags, kInputDecimal);
      }
      GENERATEFORMCODE(record);
      FormView form(record);
      checks_ = form.checksHandle() != 0;
      referenced_.clear();
      for (int i = 0; i < form.count(); ++i) {
        // The low bit of the high flags is found on fields that some expression reads. The names
        // are collected in object order, not in the order of the expressions.
        if ((form.object(i).flagsHigh() & 1) != 0) referenced_.push_back(FARTEXT(form.object(i).name()));
      }
    });
  }
  std::string source() {
    // Binary mode keeps each CR LF as written, since the golden text is compared byte for byte.
    std::ifstream in(dir_ / "~CTRL.PLS", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void typeInto(HWND form, const char* name, const char* text) {
    _PLSETFOCUS(form, name);
    PltPumpUntilIdle();
    // The old text is cleared in the edit window that now has the focus; otherwise the typed
    // characters would be added to it.
    SetWindowText(GetFocus(), "");
    PltTestType(text);
    PltPumpUntilIdle();
  }
  static void press(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  bool checks_ = false;
  std::vector<std::string> referenced_;
};

// One controlled procedure's pieces.
std::string header(const std::string& name) { return "\r\nDECLARE SUB " + name + "()\r\nSUB " + name + "()\r\n"; }
std::string numeric(const std::string& field) { return "Val(GetCurText$(\"" + field + "\"))"; }
// The common end of each limit check. The condition is true for a value outside the limits, and
// only then is ~~C_RET set to 0, which marks the refusal.
const char kThen[] = " )\r\n   )\r\nTHEN\r\n r=SetVal(\"~~C_RET\",0)\r\nEND IF\r\nEND SUB\r\n";

TEST_F(ValidationGeneratorTest, ProceduresEqualTheirGoldenTextsCompileAndRefuseABadValue) {
  // The set covers both limits, each limit alone, text limits, a name too long for a procedure's
  // name, and expressions that read other evaluated fields. Amount reads Amount2, which stands
  // after it, so the order of evaluation cannot be the order of the boxes.
  writeChecked({{"Qty", kInputDecimal, 1, "1;99"},
                {"Lo", kInputDecimal, 1, ";10"},
                {"Hi", kInputFormatted, 1, "5;"},
                {"Code", 0, 1, "\"A\";\"M\""},
                {"AVeryLongFieldName", kInputDecimal, 1, "0;"},
                {"Total", kInputDecimal, 2, "Price * Qty"},
                {"Amount", kInputDecimal, 2, "Amount2 + INT(Qty)"},
                {"Amount2", kInputDecimal, 2, "Total"}});
  ASSERT_TRUE(checks_) << source();
  const std::string typ1 = "\r\n Ok=SetVal(\"~~C_TYP\",1)\r\n";
  // Price and Qty are read by expressions but have none themselves, so they get empty E_
  // procedures and can be called like any other field. The evaluated ones are declared ahead of
  // all bodies, because E_Amount calls E_Amount2, whose body comes later. The C_ procedures follow
  // in box order, then the E_ bodies. ~~C_TST ends as 0 for a minimum only, 1 for a maximum only
  // and 3 for both. With both limits, a minimum above the maximum makes the first condition false,
  // so nothing is refused.
  std::string expected =
      "\r\nDECLARE SUB E_Price()\r\nSUB E_Price()\r\nEND SUB\r\n"
      "\r\nDECLARE SUB E_Qty()\r\nSUB E_Qty()\r\nEND SUB\r\n"
      "DECLARE SUB E_Total()\r\n"
      "DECLARE SUB E_Amount2()\r\n"
      "DECLARE SUB E_Amount()\r\n" +
      // both limits
      header("C_Qty") + typ1 + "\r\n i#=1\r\n Ok=SetVal(\"~~C_TST\",0)\r\n\r\n Ok=SetVal(\"~~C_MIN\", i#)\r\n" +
      "\r\n i#=99\r\n Ok=SetVal(\"~~C_TST\",3)\r\n\r\n Ok=SetVal(\"~~C_MAX\", i#)\r\n" +
      "IF( GetVal(\"~~C_MIN\") <= GetVal(\"~~C_MAX\"))\r\n   AND\r\n  (NOT( " + numeric("Qty") +
      " >= GetVal(\"~~C_MIN\") )\r\n    OR\r\n    NOT( " + numeric("Qty") + " <= GetVal(\"~~C_MAX\")" + kThen +
      // a maximum only
      header("C_Lo") + typ1 + "\r\n i#=10\r\n Ok=SetVal(\"~~C_TST\",1)\r\n\r\n Ok=SetVal(\"~~C_MAX\", i#)\r\n" +
      "IF (\r\n    NOT( " + numeric("Lo") + " <= GetVal(\"~~C_MAX\")" + kThen +
      // a minimum only
      header("C_Hi") + typ1 + "\r\n i#=5\r\n Ok=SetVal(\"~~C_TST\",0)\r\n\r\n Ok=SetVal(\"~~C_MIN\", i#)\r\n" +
      "IF (\r\n    NOT( " + numeric("Hi") + " >= GetVal(\"~~C_MIN\")" + kThen +
      // a text field
      header("C_Code") + "\r\n Ok=SetVal(\"~~C_TYP\",0)\r\n" +
      "\r\n i$=\"A\"\r\n Ok=SetVal(\"~~C_TST\",0)\r\n\r\n Ok=SetString(\"~~C_MIN\", i$)\r\n" +
      "\r\n i$=\"M\"\r\n Ok=SetVal(\"~~C_TST\",3)\r\n\r\n Ok=SetString(\"~~C_MAX\", i$)\r\n" +
      "IF( GetString$(\"~~C_MIN\") <= GetString$(\"~~C_MAX\"))\r\n   AND\r\n  (NOT( GetCurText$(\"Code\")" +
      " >= GetString$(\"~~C_MIN\") )\r\n    OR\r\n    NOT( GetCurText$(\"Code\") <= GetString$(\"~~C_MAX\")" + kThen +
      // a long name: the procedure is named by the object's id
      header("C_00005") + typ1 + "\r\n i#=0\r\n Ok=SetVal(\"~~C_TST\",0)\r\n\r\n Ok=SetVal(\"~~C_MIN\", i#)\r\n" +
      "IF (\r\n    NOT( " + numeric("AVeryLongFieldName") + " >= GetVal(\"~~C_MIN\")" + kThen +
      // evaluated fields call the fields they read first
      "\r\nSUB E_Total()\r\n E_Price\r\n E_Qty\r\n\r\n i#=" + numeric("Price") + " * " + numeric("Qty") +
      "\r\n Ok=AddLine(\"Total\",STR$(i#))\r\nEND SUB\r\n" +
      "\r\nSUB E_Amount()\r\n E_Amount2\r\n E_Qty\r\n\r\n i#=" + numeric("Amount2") + " + INT(" + numeric("Qty") +
      ")\r\n Ok=AddLine(\"Amount\",STR$(i#))\r\nEND SUB\r\n" +
      "\r\nSUB E_Amount2()\r\n E_Total\r\n\r\n i#=" + numeric("Total") +
      "\r\n Ok=AddLine(\"Amount2\",STR$(i#))\r\nEND SUB\r\n";
  EXPECT_EQ(source(), expected);
  // Total reads Price and Qty, Amount reads Amount2 and Qty, and Amount2 reads Total. Amount
  // itself is read by none, so it is missing here.
  EXPECT_EQ(referenced_, (std::vector<std::string>{"Qty", "Total", "Amount2", "Price"}));
  // The compiled file is gone once its contents are in the form.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "~CTRL.PLX"));

  HWND form = open("CHECKS");
  ASSERT_NE(form, 0);
  // Queued before the Tab key, because leaving the field runs the check and its message box waits
  // for an answer. With 150 against 1 and 99, the test for the maximum fails.
  PltTestAnswerMessageBox("Out of Range!", IDOK);
  typeInto(form, "Qty", "150");
  press(VK_TAB);
  int id = 0;
  EXPECT_FALSE(PltTestTakeAnswer("Out of Range!", &id)) << "150 was not refused";
  // Starts at a value no check sets, so 3 can only come from the procedure for two limits having
  // run.
  double test = -1;
  plt::script::getSharedNumber("~~C_TST", &test);
  EXPECT_EQ(test, 3.0);
  typeInto(form, "Qty", "4");
  typeInto(form, "Price", "3");
  // Each evaluated field first calls the fields it reads: Total is 3 * 4 = 12, Amount2 takes over
  // 12, and Amount is 12 + INT(4) = 16.
  EXPECT_EQ(EVALUATEFIELDS(form, ""), 1);
  char total[256] = {};
  _PLGETCURTEXT(form, "Total", total);
  EXPECT_EQ(std::atof(total), 12.0) << total;
  _PLGETCURTEXT(form, "Amount", total);
  EXPECT_EQ(std::atof(total), 16.0) << total;
}

// A name over 31 characters, called before its own procedure: it is declared once, by the id
// it is called by, so the checks compile and the evaluation runs.
TEST_F(ValidationGeneratorTest, AnEvaluatedFieldWithALongNameKeepsItsChecks) {
  const std::string name = "DiscountedPriceOfTheOrderLineBeforeTaxes";
  // The joined text is a temporary that lives until the call returns; writeChecked copies it into
  // the form before that.
  writeChecked({{"Total", kInputDecimal, 2, (name + " + 1").c_str()},
                {name.c_str(), kInputDecimal, 2, "Price * 2"}});
  ASSERT_TRUE(checks_) << source();
  const std::string text = source(), declared = "DECLARE SUB E_00002()";
  EXPECT_NE(text.find(declared), std::string::npos) << text;
  // The first and the last place found are the same only if the declaration occurs once.
  EXPECT_EQ(text.find(declared), text.rfind(declared)) << text;
  EXPECT_NE(text.find("SUB E_Total()\r\n E_00002\r\n"), std::string::npos) << text;

  HWND form = open("CHECKS");
  ASSERT_NE(form, 0);
  typeInto(form, "Price", "3");
  // The long-named field becomes 3 * 2 = 6 before Total adds 1. A Total evaluated first would not
  // give 7.
  EXPECT_EQ(EVALUATEFIELDS(form, ""), 1);
  char total[256] = {};
  _PLGETCURTEXT(form, "Total", total);
  EXPECT_EQ(std::atof(total), 7.0) << total;
}

// The compiler's command line cannot quote a name: one holding a blank is refused, not split into
// other files and switches.
TEST_F(ValidationGeneratorTest, TheCompilerRefusesASourceNameHoldingABlank) {
  const char script[] = "DECLARE SUB P()\r\nSUB P()\r\nEND SUB\r\n";
  // The second name is the counterpart: the same script compiles under it, so the refusal of the
  // first is due to the blank alone.
  for (const char* name : {"A B", "AB"}) {
    std::string source = std::string("R:\\") + name + ".PLS";
    ASSERT_TRUE(designer::writeGeneratorFile(source, {script})) << name;
    bool refused = std::strchr(name, ' ') != nullptr;
    EXPECT_EQ(designer::runScriptCompiler(0, source, "/C", 30000), !refused) << name;
    EXPECT_EQ(std::filesystem::exists(dir_ / (std::string(name) + ".PLX")), !refused) << name;
  }
}

TEST_F(ValidationGeneratorTest, AFormWithoutCheckedFieldsGetsNoChecks) {
  writeChecked({});
  EXPECT_FALSE(checks_);
}

// A box whose checking flag is on with no checking mode (a damaged or hand-made file) is passed
// over: the checks of the fields before it stay.
TEST_F(ValidationGeneratorTest, ACheckedBoxWithoutAModeKeepsTheChecksBeforeIt) {
  writeChecked({{"Qty", kInputDecimal, 1, "1;99"}, {"Odd", kInputDecimal, 0, "1;2"}});
  EXPECT_TRUE(checks_);
  EXPECT_NE(source().find("SUB C_Qty()"), std::string::npos) << source();
  // The name must be absent altogether, from declarations and calls as well as from procedures.
  EXPECT_EQ(source().find("C_Odd"), std::string::npos) << source();
}

TEST_F(ValidationGeneratorTest, AMisplacedTypeCharacterOrNoLimitStopsTheGeneration) {
  // One faulty field costs the whole form its checks, even with a good one before it. That differs
  // from a box without a mode, which is merely passed over.
  writeChecked({{"Qty", kInputDecimal, 1, "1;99"}, {"Bad", kInputDecimal, 2, "A$B + 1"}});
  EXPECT_FALSE(checks_);
  // A lone semicolon gives neither a minimum nor a maximum, so there is nothing to check against.
  writeChecked({{"Qty", kInputDecimal, 1, ";"}});
  EXPECT_FALSE(checks_);
}

// The field dialogs' test compile: the limits or the expression from controls 129 and 130, the
// checking mode from combo box 119; an error is shown and the focus goes to the wrong text.
class FieldDialogCompileTest : public ValidationGeneratorTest {
 protected:
  void SetUp() override {
    ValidationGeneratorTest::SetUp();
    dialog_ = CreateWindow("STATIC", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    mode_ = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 100, 80, dialog_,
                         static_cast<HMENU>(119), 0, nullptr);
    // The order matters: a line's index is the checking mode, 0 for none, 1 for controlled and 2
    // for evaluated.
    for (const char* m : {"None", "Controlled", "Evaluated"}) {
      SendMessage(mode_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m));
    }
    for (int control : {129, 130}) {
      CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 30 * (control - 128), 100, 20, dialog_,
                   static_cast<HMENU>(control), 0, nullptr);
    }
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    ValidationGeneratorTest::TearDown();
  }
  // Compiles the box's checking as the dialog does; the caption of the box shown ("" for none).
  WORD compile(int mode, const char* first, const char* second, DWORD inputType, std::string* shown) {
    SendMessage(mode_, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
    SetDlgItemText(dialog_, 129, first);
    SetDlgItemText(dialog_, 130, second);
    designer::ValidationWork& w = designer::validationWork();
    // The work data is shared and outlives a call, so a fresh value keeps flags and limits of the
    // previous case out of this one.
    w = designer::ValidationWork{};
    lstrcpy(w.fieldName, "Qty");
    putU32(w.inputBox, input_box::kInputFlags, inputType);
    // Which message will come is not known yet, so both captions get an answer.
    for (const char* caption : {"Error", "Field Checking"}) PltTestAnswerMessageBox(caption, IDOK);
    WORD result = GENERATEFIELDCODE(dialog_, 1);
    shown->clear();
    int id = 0;
    for (const char* caption : {"Error", "Field Checking"}) {
      // An answer that is gone was used by a message box, which tells the caption shown. Taking
      // the other one back keeps it from answering a box in a later case.
      if (!PltTestTakeAnswer(caption, &id)) *shown = caption;
    }
    return result;
  }
  HWND dialog_ = 0, mode_ = 0;
};

TEST_F(FieldDialogCompileTest, LimitsAndExpressionsAreCheckedAsTheyAreTyped) {
  struct Case {
    const char* what;
    int mode;
    const char* first;
    const char* second;
    DWORD inputType;
    WORD result;
    const char* shown;   // the caption of the message, "" for none
    int focus;           // the control that has the focus afterwards, 0 for any
  };
  // A missing limit or expression is reported under "Error", a text that does not compile under
  // "Field Checking". The focus tells which text is meant: with a good minimum and a bad maximum
  // it goes to 130, not 129.
  const Case cases[] = {
      {"both limits", 1, "1", "99", kInputDecimal, 1, "", 0},
      {"text limits", 1, "\"a\"", "\"m\"", 0, 1, "", 0},
      {"no limit", 1, "", "", kInputDecimal, 0, "Error", 129},
      {"a bad maximum", 1, "1", "9 9 )", kInputDecimal, 0, "Field Checking", 130},
      {"a name with $ inside", 2, "A$B + 1", "", kInputDecimal, 0, "Field Checking", 129},
      {"an empty expression", 2, "   ", "", kInputDecimal, 0, "Error", 129},
      {"an expression", 2, "Price * 2", "", kInputDecimal, 1, "", 0},
      {"no checking", 0, "1", "2", kInputDecimal, 1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string shown;
    EXPECT_EQ(compile(c.mode, c.first, c.second, c.inputType, &shown), c.result);
    EXPECT_EQ(shown, c.shown);
    if (c.focus != 0) { EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, c.focus)); }
    DWORD flags = getU32(designer::validationWork().inputBox, input_box::kInputFlags);
    // The input type is passed in without the checked flag, so the flag is set only by a
    // successful compile with a mode. Mode None succeeds too but leaves it off.
    EXPECT_EQ((flags & kInputChecked) != 0, c.result == 1 && c.mode != 0);
  }
  // The pointer is used again after the next compile, which resets and refills the same storage in
  // place.
  const char* text = reinterpret_cast<const char*>(designer::validationWork().inputBox + input_box::kCheckArgument);
  EXPECT_STREQ(text, "");  // switched off by the last case
  std::string shown;
  compile(1, "2", "", kInputDecimal, &shown);
  // A minimum alone is stored with its semicolon, the same form the form generator reads; without
  // it the pair would split into two empty texts.
  EXPECT_STREQ(text, "2;");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "~CTRL.PLX"));
}

TEST(SemicolonPairTest, SplitsAtTheFirstSemicolon) {
  char first[64], second[64];
  SPLITSEMICOLONPAIR("1;2;3", first, second);
  EXPECT_STREQ(first, "1");
  EXPECT_STREQ(second, "2;3");
  // With no semicolon both halves come out empty; the text is not taken as the first one.
  SPLITSEMICOLONPAIR("12", first, second);
  EXPECT_STREQ(first, "");
  EXPECT_STREQ(second, "");
  std::string longText(80, 'x');
  // Each half is cut to fit its 64 bytes: 63 of the 80 characters and the closing zero. The second
  // half still starts after the semicolon, although the first was cut before it.
  SPLITSEMICOLONPAIR((longText + ";" + longText).c_str(), first, second);
  EXPECT_EQ(std::strlen(first), 63u);
  EXPECT_EQ(std::strlen(second), 63u);
}

}  // namespace
}  // namespace plt::testing
