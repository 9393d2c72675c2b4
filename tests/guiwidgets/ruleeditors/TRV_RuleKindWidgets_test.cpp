// The criteria chooser and its per-kind rule widgets: the factory, every
// kind's check, store and load, the operator-driven range editors, and the
// chooser's kind list.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

#include "guiwidgets/GuiTest.h"
#include "config/TRV_HbkConfigUser.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "ruleeditors/TRV_HbkRuleAttr.h"
#include "ruleeditors/TRV_HbkRuleClass.h"
#include "ruleeditors/TRV_HbkRuleDacl.h"
#include "ruleeditors/TRV_HbkRuleDate.h"
#include "ruleeditors/TRV_HbkRuleDepth.h"
#include "ruleeditors/TRV_HbkRuleExif.h"
#include "ruleeditors/TRV_HbkRuleExt.h"
#include "ruleeditors/TRV_HbkRuleHour.h"
#include "ruleeditors/TRV_HbkRuleLength.h"
#include "ruleeditors/TRV_HbkRuleName.h"
#include "ruleeditors/TRV_HbkRulePattern.h"
#include "ruleeditors/TRV_HbkRuleProgram.h"
#include "ruleeditors/TRV_HbkRuleSize.h"
#include "ruleeditors/TRV_HbkRuleText.h"
#include "ruleeditors/TRV_HbkRuleTime.h"
#include "ruleeditors/TRV_HbkRuleUser.h"
#include "ruleeditors/TRV_HbkSearchRuleAttrDlg.h"
#include "ruleeditors/TRV_HbkSearchRuleDlg.h"
#include "ruleeditors/TRV_HbkSearchRuleFact.h"
#include "ruleeditors/TRV_SearchRuleDaclDlg.h"
#include "ruleeditors/TRV_SearchRuleWDayDlg.h"
#include "ruleeditors/TRV_SearchRuleWidgetWDay.h"
#include "ruleeditors/TRV_DaclPermissionsView.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleDate.h"
#include "rules/kinds/TRV_SearchRuleExif.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/kinds/TRV_SearchRulePattern.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/kinds/TRV_SearchRuleWDay.h"

namespace {

// Rules are ended through their own Destroy(), not with delete, so a plain unique_ptr would not
// do. unique_ptr skips its deleter for a null pointer, so no check is needed here.
struct RuleDeleter {
    void operator()(TRV_SearchRule* rule) const { rule->Destroy(); }
};
using RulePtr = std::unique_ptr<TRV_SearchRule, RuleDeleter>;

// Gives a rule with its defaults, owned by the caller. The callers use the result without a null
// check, so the code has to be one that the rule factory can create.
RulePtr NewRule(uint32_t code)
{
    // The factory lives only for this call, so the rule has to outlive the factory that made it.
    TRV_SearchRuleFactory factory(nullptr, 1);
    return RulePtr(factory.CreateRule(code));
}

// Chooses the kind in the chooser as a click on its row does.
TRV_HbkSearchRuleWidget* ChooseKind(TRV_HbkSearchRuleDlg& chooser, uint32_t code)
{
    QTreeWidget* list = chooser.GetRuleTypeList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Each row carries its kind code as the item type, so rows are found by code and neither
        // by position nor by caption.
        if (static_cast<uint32_t>(item->type()) != code)
            continue;
        list->setCurrentItem(item);
        item->setSelected(true);
        // Setting the current and the selected row does not switch the kind; the chooser acts on
        // the click signal, so it has to be emitted by hand. Without it GetRuleWidget() would
        // still give the widget of the kind shown before.
        emit list->itemClicked(item, 1);
        // Read only after the click, because choosing a kind puts a new widget in place; a pointer
        // taken earlier belongs to the previous choice.
        return chooser.GetRuleWidget();
    }
    // Null means that the list has no row of this kind. Tests that go on to use the widget assert
    // on it first.
    return nullptr;
}

// Selects an operator by the code stored as the item's data, not by its row, since the kinds offer
// different sets. The change of index also makes the range kinds add or drop their second editor,
// so pointers to that editor have to be fetched after this call.
void ChooseOp(TRV_HbkSearchRuleWidget* widget, int code)
{
    int index = widget->GetOperatorBox()->findData(QVariant(code));
    // ASSERT leaves only this helper, not the calling test. With an unknown code the failure is
    // recorded, the box keeps its operator and the caller runs on.
    ASSERT_GE(index, 0) << code;
    widget->GetOperatorBox()->setCurrentIndex(index);
}

// Runs the action on the next modal dialog, then accepts it.
void AnswerNext(const std::function<void(QWidget*)>& action)
{
    // Has to be called before the click that opens the dialog: the click blocks in the dialog's
    // own event loop, and the zero timer fires inside that loop. The action is captured by copy
    // because the caller's reference may be gone by then.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
        // An action may close the dialog itself, as the permission case does, so the dialog is
        // accepted only while it is still open.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->accept();
    });
}

// Casts to the kind's own class so that a test can reach its editors. EXPECT is used because
// ASSERT needs a function returning void; on a mismatch the failure is recorded and the result is
// null.
template <class T>
T* As(TRV_HbkSearchRuleWidget* widget)
{
    auto* kind = dynamic_cast<T*>(widget);
    EXPECT_NE(kind, nullptr);
    return kind;
}

// The cast is unchecked, so this may only run while the permission dialog is the modal one. The
// row counts the top-level items of the view from 0, and the check box sits in column 0.
void CheckPermission(QWidget* dialog, int row)
{
    auto* dacl = static_cast<TRV_SearchRuleDaclDlg*>(dialog);
    dacl->GetPermissionsView()->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

// A kind widget with a text field (or a spin box) as its value, a box of the
// given number of items as its option and a check box as its select
// control, all carried or all fresh.
class CarryWidget : public TRV_HbkSearchRuleWidget {
public:
    // Only one of Edit and Spin is created, the other stays null. Both are registered under the
    // same name, ControlValue, which lets a test pair two widgets whose controls match by name but
    // differ in class.
    CarryWidget(Carry carry, int items, bool spinValue = false)
        : TRV_HbkSearchRuleWidget(nullptr, nullptr, TRV_RULE_TYPE_NAME)
    {
        if (spinValue) {
            Spin = new QSpinBox(this);
            SetControl(ControlValue, Spin, carry);
        } else {
            Edit = new QLineEdit(this);
            SetControl(ControlValue, Edit, carry);
        }
        for (int i = 0; i < items; ++i)
            Box->addItem(QString::number(i));
        SetControl(ControlOption, Box, carry);
        SetControl(ControlSelect, Check, carry);
    }
    // These tests move state from widget to widget and never through a rule, so both conversions
    // do nothing and report 0.
    int UpdateSearchRule(TRV_SearchRule*) override { return 0; }
    int UpdateWidget(TRV_SearchRule*) override { return 0; }

    QLineEdit* Edit = nullptr;
    QSpinBox* Spin = nullptr;
    // The default initialisers run after the base class is built and before the constructor body,
    // so the widget can already be the parent and the body can fill and register both controls.
    QComboBox* Box = new QComboBox(this);
    QCheckBox* Check = new QCheckBox(this);
};

}  // namespace

TEST(GuiRuleKinds, CarriedControlsTakeTheStateOfTheSameCarriedControlBefore)
{
    using Widget = TRV_HbkSearchRuleWidget;
    // Builds a widget with every control moved away from its initial state: text in the edit, the
    // last of three items, a checked box. A control that was not taken over can then be told from
    // one that was.
    auto typed = [](Widget::Carry carry) {
        auto widget = std::make_unique<CarryWidget>(carry, 3);
        widget->Edit->setText("typed");
        widget->Box->setCurrentIndex(2);
        widget->Check->setChecked(true);
        return widget;
    };
    auto carried = typed(Widget::Carried);
    CarryWidget next(Widget::Carried, 3);
    next.TakeCarriedControls(*carried);
    EXPECT_EQ(next.Edit->text().toStdString(), "typed");
    EXPECT_EQ(next.Box->currentIndex(), 2);
    EXPECT_TRUE(next.Check->isChecked());

    // A fresh control on either side keeps the new kind's own state.
    CarryWidget fresh(Widget::Fresh, 3);
    fresh.TakeCarriedControls(*carried);
    CarryWidget fromFresh(Widget::Carried, 3);
    // The temporary source widget lives until the end of this statement, so the states have to be
    // copied during the call. The checks below run when it is already gone.
    fromFresh.TakeCarriedControls(*typed(Widget::Fresh));
    for (const CarryWidget* widget : {&fresh, &fromFresh}) {
        EXPECT_TRUE(widget->Edit->text().isEmpty());
        EXPECT_EQ(widget->Box->currentIndex(), 0);
        EXPECT_FALSE(widget->Check->isChecked());
    }

    // A control of another class under the name, or a box without the
    // item, keeps its own too.
    CarryWidget other(Widget::Carried, 2, true);
    other.Spin->setValue(7);
    other.TakeCarriedControls(*carried);
    // The source has a line edit under ControlValue and this widget a spin box, so the value of 7
    // set above has to survive.
    EXPECT_EQ(other.Spin->value(), 7);
    // The source stands on index 2, but this box has only the items 0 and 1, so it stays on 0.
    EXPECT_EQ(other.Box->currentIndex(), 0);
    // Each control is matched on its own: the two that do not fit do not stop the check box from
    // being carried.
    EXPECT_TRUE(other.Check->isChecked());
}

TEST(GuiRuleKinds, FactoryMakesTheKindWidgetOfEachCode)
{
    TRV_HbkSearchRuleFact factory(nullptr, nullptr);
    QWidget host;
    struct Case {
        unsigned long Code;
        std::function<bool(TRV_HbkSearchRuleWidget*)> IsKind;
    };
    // Turns a typed null pointer into a test for that class. The pointer is never followed; it
    // only carries the type, because a lambda with an auto parameter has no template argument to
    // name at the call.
    auto is = [](auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        return [](TRV_HbkSearchRuleWidget* widget) { return dynamic_cast<T*>(widget) != nullptr; };
    };
    const Case cases[] = {
        {1, is((TRV_HbkRuleName*)nullptr)},   {2, is((TRV_HbkRuleName*)nullptr)},
        {5, is((TRV_HbkRuleName*)nullptr)},   {6, is((TRV_HbkRuleExt*)nullptr)},
        {7, is((TRV_HbkRuleSize*)nullptr)},   {8, is((TRV_HbkRuleTime*)nullptr)},
        {9, is((TRV_HbkRuleTime*)nullptr)},   {10, is((TRV_HbkRuleTime*)nullptr)},
        {11, is((TRV_HbkRuleAttr*)nullptr)},  {12, is((TRV_HbkRulePattern*)nullptr)},
        {13, is((TRV_HbkRuleText*)nullptr)},  {14, is((TRV_HbkRuleClass*)nullptr)},
        {16, is((TRV_HbkRuleDate*)nullptr)},  {18, is((TRV_HbkRuleExif*)nullptr)},
        {37, is((TRV_HbkRuleUser*)nullptr)},  {42, is((TRV_HbkRuleLength*)nullptr)},
        {28, is((TRV_HbkRuleDepth*)nullptr)}, {31, is((TRV_HbkRuleHour*)nullptr)},
        {33, is((TRV_HbkRuleDacl*)nullptr)},  {35, is((TRV_HbkRuleProgram*)nullptr)},
        {39, is((TRV_SearchRuleWidgetWDay*)nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        // The host is the Qt parent and the unique_ptr deletes the widget first, at the end of
        // each pass. A deleted child takes itself off its parent's list, so the host does not
        // delete it again.
        std::unique_ptr<TRV_HbkSearchRuleWidget> widget(factory.CreateRuleWidget(&host, c.Code));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(c.IsKind(widget.get()));
        EXPECT_EQ(widget->GetRuleType(), c.Code);
        EXPECT_EQ(widget->parentWidget(), &host);
    }
    // Codes without a chooser widget give null instead of a fallback widget. Some of them are real
    // rule kinds, such as 41, the hash kind, which has a widget only in a rule row.
    for (unsigned long code : {0ul, 19ul, 20ul, 25ul, 26ul, 27ul, 29ul, 41ul, 43ul})
        EXPECT_EQ(factory.CreateRuleWidget(&host, code), nullptr) << code;

    // Unchecked, a new size widget stores its defaults.
    std::unique_ptr<TRV_HbkSearchRuleWidget> size(factory.CreateRuleWidget(&host, 7));
    RulePtr rule = NewRule(7);
    ASSERT_EQ(size->UpdateSearchRule(rule.get()), 1);
    auto* sizeRule = static_cast<TRV_SearchRuleSize*>(rule.get());
    EXPECT_EQ(sizeRule->GetOperator(), 2u);
    EXPECT_EQ(sizeRule->GetSize1(), 0u);
    EXPECT_EQ(sizeRule->GetUnits(), 0u);

    // A path rule with the file-name-only Wildcard loads without an operator.
    std::unique_ptr<TRV_HbkSearchRuleWidget> path(factory.CreateRuleWidget(&host, 2));
    // The path kind has ten operators and the name kind eleven; the extra one is Wildcard, at
    // index 10 of the name kind.
    EXPECT_EQ(path->GetOperatorBox()->count(), 10);
    RulePtr wildcard = NewRule(2);
    static_cast<TRV_SearchRuleName*>(wildcard.get())->SetOperator(20);
    // Loading still succeeds here, and index -1 is a combo box with nothing selected. The relative
    // time kind differs: it returns 0 for an operator outside its set.
    ASSERT_EQ(path->UpdateWidget(wildcard.get()), 1);
    EXPECT_EQ(path->GetOperatorBox()->currentIndex(), -1);
    std::unique_ptr<TRV_HbkSearchRuleWidget> name(factory.CreateRuleWidget(&host, 1));
    EXPECT_EQ(name->GetOperatorBox()->count(), 11);
    EXPECT_EQ(name->GetOperatorBox()->itemText(10).toStdString(), "Wildcard");
}

// Every rule kind of the rule factory has a kind widget, in a rule row and
// (for the kinds it offers) in the chooser: loading a rule of the kind and
// storing it into a new rule gives the same rule. A kind without a case here
// fails, so a new kind comes with its widget.
TEST(GuiRuleKinds, EveryRuleKindHasAWidgetThatStoresTheRuleItLoaded)
{
    // The keyword ties a case to its entry in the rule factory's table, so the order of the cases
    // is free. The rule is a single element, so that the list read from it holds exactly one rule.
    struct Case {
        const char* Keyword;
        const char* Rule;  // read inside <rules>
    };
    const Case cases[] = {
        {"EXTENSION", "<extension op='NE'>JPG PNG</extension>"},
        {"NAME", "<name op='WILDCARD'>*.TMP</name>"},
        {"PATH", "<path op='BW'>/DATA</path>"},
        {"FULLNAME", "<fullname op='CS'>/DATA/X</fullname>"},
        {"DIRNAME", "<dirname op='REGEX'>^lo.s$</dirname>"},
        {"TOPDIR", "<topdir op='CS'>PROJECTS</topdir>"},
        {"NAMEONLY", "<nameonly op='EW'>ME</nameonly>"},
        {"SIZE", "<size op='IN'>KBytes(10...20)</size>"},
        {"PATTERN", "<pattern op='NE' pos='4'>4D 5A</pattern>"},
        {"HASH", "<hash ht='2'>d41d8cd98f00b204e9800998ecf8427e</hash>"},
        {"CATEGORY",
         "<category op='NE'><plugin>Default</plugin><group>Documents</group><display>All Documents</display>"
         "</category>"},
        {"TEXT", "<text op='NC'>needle</text>"},
        {"CMD", "<cmd op='NC' output='ELF'>file</cmd>"},
        {"CMDEX",
         "<cmdex><commands><command extensions='PDF' timeout='10'>pdftotext $FILE -</command></commands>"
         "<set name='RootPatternSet' logic='1'><patterns><pattern name='' operator='10' mode='1'>INVOICE</pattern>"
         "</patterns></set></cmdex>"},
        {"EXIF", "<exif tag='132' op='CS'>Canon</exif>"},
        {"ATIME", "<atime>TODAY</atime>"},
        {"CTIME", "<ctime op='NI'>Weeks(2...5)</ctime>"},
        {"MTIME", "<mtime op='GT'>Days(30)</mtime>"},
        {"ADATE", "<adate op='EQ'>2023:07:09</adate>"},
        {"CDATE", "<cdate op='LT'>2024:03:05</cdate>"},
        {"MDATE", "<mdate op='IN'>2024:01:01...2024:12:31</mdate>"},
        {"AWDAY", "<awday>Tuesday Thursday</awday>"},
        {"CWDAY", "<cwday>Sunday Saturday</cwday>"},
        {"MWDAY", "<mwday op='NE'>Monday Wednesday Friday</mwday>"},
        {"AHOUR", "<ahour op='EQ'>00:00:01</ahour>"},
        {"CHOUR", "<chour op='GE'>23:59:58</chour>"},
        {"MHOUR", "<mhour op='IN'>08:00:00...17:30:00</mhour>"},
        {"USER", "<user op='BW'>ALICE</user>"},
        {"GROUP", "<group>STAFF</group>"},
        {"UDOM", "<udom op='NE'>CORP</udom>"},
        {"GDOM", "<gdom>CORP</gdom>"},
        {"ATTR", "<attr op='NE'>HIDDEN SYSTEM TEMPORARY</attr>"},
        {"DACL", "<dacl op='NE' access-mode='DENY' match-mode='ALL' user='CORP\\alice'>READ_DATA WRITE_DATA</dacl>"},
        {"NLENGTH", "<nlength op='GT'>12</nlength>"},
        {"PLENGTH", "<plength op='IN'>40...80</plength>"},
        {"FLENGTH", "<flength op='LE'>90</flength>"},
        {"EXTLENGTH", "<extlength op='EQ'>3</extlength>"},
        {"DEPTH", "<depth op='IN'>2...10</depth>"},
        {"MATCH", "<match></match>"},
        {"PROGRAM", "<program mode='8' op='CS'>Harbrook</program>"},
        {"RULES", "<rules logic='AND'><name op='CS'>A</name><size op='GT'>KBytes(1)</size></rules>"},
    };
    TRV_HbkConfigUser user(nullptr, nullptr);
    ASSERT_EQ(user.InitDefaultExifTags(), 1);
    TRV_HbkSearchRuleFact widgets(nullptr, &user);
    TRV_SearchRuleFactory rules(&user, 1);
    QWidget host;
    uint32_t count = 0;
    const TRV_SearchRuleFactory::KeywordEntry* kinds = TRV_SearchRuleFactory::GetKeywordTable(&count);
    for (uint32_t i = 0; i < count; ++i) {
        // Table entries without a creator cannot make a rule, so they need neither a case nor a
        // widget.
        if (!kinds[i].Creator)
            continue;
        SCOPED_TRACE(kinds[i].Keyword);
        const Case* found = nullptr;
        // Compares the text of the keywords, not their addresses. The loop does not stop at a
        // match, so with two cases for one keyword the later one would be used and the earlier one
        // never run.
        for (const Case& c : cases)
            found = std::string(c.Keyword) == kinds[i].Keyword ? &c : found;
        ASSERT_NE(found, nullptr) << "no case for the kind";
        TRV_SearchRuleList read;
        rules_test::ImportRules(&read, std::string("<rules>") + found->Rule + "</rules>");
        // The RULES case also counts as one: its inner list is the single item of the outer one,
        // and its two rules are below that.
        ASSERT_EQ(read.GetRuleCount(), 1u);
        // The rule stays in the list's hands, so the list has to live as long as this pointer is
        // used and the rule must not go into a RulePtr.
        TRV_SearchRule* rule = read.GetRuleList()->GetHead()->m_Item;
        ASSERT_EQ(rule->GetRuleType(), kinds[i].RuleType);
        // The expected text is exported from the rule just read, not taken from the case.
        // Differences in notation between the case and the writer therefore do not matter, only
        // what the widget loses or changes.
        const std::string expected = rules_test::ExportLines(*rule);

        std::unique_ptr<TRV_HbkSearchRuleWidget> row(widgets.CreateRowWidget(&host, kinds[i].RuleType, 0));
        // A row widget is required for every kind, while the chooser leaves some out, so null is
        // allowed for this one and skipped in the loop below.
        std::unique_ptr<TRV_HbkSearchRuleWidget> chooser(widgets.CreateRuleWidget(&host, kinds[i].RuleType));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetRuleType(), kinds[i].RuleType);
        for (TRV_HbkSearchRuleWidget* widget : {row.get(), chooser.get()}) {
            if (!widget)
                continue;
            SCOPED_TRACE(widget == row.get() ? "row" : "chooser");
            ASSERT_EQ(widget->UpdateWidget(rule), 1);
            // The target is a new rule with defaults, not the loaded one. A field that the widget
            // forgets to store then shows up as a difference in the export; in the old rule it
            // would still hold the right value.
            RulePtr stored(rules.CreateRule(kinds[i].RuleType));
            ASSERT_NE(stored, nullptr);
            ASSERT_EQ(widget->UpdateSearchRule(stored.get()), 1);
            EXPECT_EQ(rules_test::ExportLines(*stored), expected);
        }
    }
}

// Every kind of the chooser: a valid value passes Ok and is stored; loaded
// into a new chooser and stored again it gives the same rule; an invalid
// value keeps the chooser open with the kind's message.
TEST(GuiRuleKinds, EveryChooserKindAcceptsStoresAndRefuses)
{
    using Setup = std::function<void(TRV_HbkSearchRuleWidget*)>;
    auto text = [](const char* value) {
        return [value](TRV_HbkSearchRuleWidget* widget) {
            // The first line edit is taken to be the value. The search goes through all
            // descendants and also finds the edit inside a spin box, so a kind with both, such as
            // the HEX pattern with its position, needs its value edit created first. value(0)
            // gives null for an empty list.
            QLineEdit* edit = widget->findChildren<QLineEdit*>().value(0);
            // The EXIF kind has a tag edit besides its value edit, so the value edit is asked for
            // by name.
            if (auto* exif = dynamic_cast<TRV_HbkRuleExif*>(widget))
                edit = exif->GetValueEdit();
            ASSERT_NE(edit, nullptr);
            edit->setText(value);
        };
    };
    // Leaves the widget as the chooser made it: an empty value for most kinds, which has to be
    // refused, but a valid default for kind 8.
    auto none = [](TRV_HbkSearchRuleWidget*) {};
    auto spins = [](int op, int first, int second) {
        return [=](TRV_HbkSearchRuleWidget* widget) {
            // The operator comes first, because operators 5 and 6 are ranges and choosing one
            // creates the second spin box. Searching for the boxes earlier would find only one.
            ChooseOp(widget, op);
            QList<QSpinBox*> boxes = widget->findChildren<QSpinBox*>();
            // The condition of the ?: is the whole "5 or 6" test, so ranges need two boxes and all
            // other operators one. For those the second value given in the table is ignored, as
            // the 0 in spins(2, 30, 0).
            ASSERT_GE(boxes.size(), op == 5 || op == 6 ? 2 : 1);
            boxes[0]->setValue(first);
            if (op == 5 || op == 6)
                boxes[1]->setValue(second);
        };
    };
    auto dates = [](int op, QDate first, QDate second) {
        return [=](TRV_HbkSearchRuleWidget* widget) {
            ChooseOp(widget, op);
            auto* date = As<TRV_HbkRuleDate>(widget);
            date->GetFirstDate()->setDate(first);
            // The second editor exists only for a range, so it is looked up after the operator is
            // set. The single-date cases pass an empty QDate() that is never used.
            if (date->GetSecondDate())
                date->GetSecondDate()->setDate(second);
        };
    };
    auto times = [](int op, QTime first, QTime second) {
        return [=](TRV_HbkSearchRuleWidget* widget) {
            ChooseOp(widget, op);
            auto* hour = As<TRV_HbkRuleHour>(widget);
            hour->GetFirstTime()->setTime(first);
            if (hour->GetSecondTime())
                hour->GetSecondTime()->setTime(second);
        };
    };
    auto days = [](int day) {
        return [day](TRV_HbkSearchRuleWidget* widget) {
            // The answer is queued before the button is clicked, since click() does not return
            // until the day dialog is closed. AnswerNext then accepts the dialog, which brings the
            // checked day into the widget.
            AnswerNext([day](QWidget* dialog) { static_cast<TRV_SearchRuleWDayDlg*>(dialog)->GetBox(day)->setChecked(true); });
            As<TRV_SearchRuleWidgetWDay>(widget)->GetSelectButton()->click();
        };
    };
    // Valid is run for every kind. A null Invalid skips the refusal half of the test, and Message
    // is then unused.
    struct Case {
        uint32_t Code;
        Setup Valid;
        Setup Invalid;
        const char* Message;
    };
    // The refused ranges follow the operator: 5 is refused with its ends in falling order, as 20
    // and 10 for the size, and 6 with equal ends, as 4 and 4 for the time. Each has its own
    // message, so the table covers both checks.
    const Case cases[] = {
        {14,
         [](TRV_HbkSearchRuleWidget* widget) {
             // Loads the widget from a prepared rule instead of going through its selection
             // dialog, so this case needs no modal answer.
             RulePtr rule = NewRule(14);
             auto* category = static_cast<TRV_SearchRuleClass*>(rule.get());
             category->SetModuleName("Default");
             category->SetClassName("PDF Documents");
             category->SetDisplayName("PDF Documents");
             ASSERT_EQ(widget->UpdateWidget(rule.get()), 1);
         },
         none, "Select a file category"},
        {13, text("needle"), none, "Enter the text to search for."},
        {7, spins(5, 10, 20), spins(5, 20, 10), "The specified file size range is invalid."},
        {1, text("report*"), none, "Enter the file name pattern to search for."},
        {2, text("/srv/data"), none, "Enter the file name pattern to search for."},
        {6, text("pdf txt"), none, "Enter one or more extensions to search for."},
        {3, text("/srv/data/a.txt"), none, "Enter the file name pattern to search for."},
        {4, text("logs"), none, "Enter the file name pattern to search for."},
        {5, text("readme"), none, "Enter the file name pattern to search for."},
        {9, spins(2, 30, 0), spins(6, 4, 4), "The specified time range values are equal."},
        {10, spins(5, 1, 3), nullptr, nullptr},
        {8, none, nullptr, nullptr},
        {16, dates(1, QDate(2024, 3, 7), QDate()), dates(5, QDate(2024, 3, 7), QDate(2024, 3, 1)),
         "The specified date range is invalid."},
        {17, dates(5, QDate(2024, 1, 1), QDate(2024, 12, 31)), nullptr, nullptr},
        {15, dates(0, QDate(2023, 7, 9), QDate()), nullptr, nullptr},
        {39, days(0), none, "Please, select one or more week days."},
        {40, days(3), none, "Please, select one or more week days."},
        {38, days(6), none, "Please, select one or more week days."},
        {31, times(5, QTime(8, 0, 0), QTime(17, 30, 0)), times(6, QTime(9, 0, 0), QTime(9, 0, 0)),
         "The specified time range values are equal."},
        {32, times(2, QTime(23, 59, 58), QTime()), nullptr, nullptr},
        {30, times(7, QTime(0, 0, 1), QTime()), nullptr, nullptr},
        {11,
         [](TRV_HbkSearchRuleWidget* widget) {
             AnswerNext([](QWidget* dialog) {
                 auto* attr = static_cast<TRV_HbkSearchRuleAttrDlg*>(dialog);
                 // Boxes 0 and 6 are the ones that end up as "ARCHIVE READONLY" in the description
                 // edit. The text is read after click() returns, when the dialog is already
                 // closed.
                 attr->GetBox(0)->setChecked(true);
                 attr->GetBox(6)->setChecked(true);
             });
             As<TRV_HbkRuleAttr>(widget)->GetSelectButton()->click();
             EXPECT_EQ(As<TRV_HbkRuleAttr>(widget)->GetDescriptionEdit()->text().toStdString(), "ARCHIVE READONLY");
         },
         none, "Select one or more file attributes."},
        {21, text("alice"), none, "Enter the user/group name pattern to search for."},
        {36, text("CORP"), none, "Enter the user/group name pattern to search for."},
        {34, text("staff"), none, "Enter the user/group name pattern to search for."},
        {37, text("CORP"), none, "Enter the user/group name pattern to search for."},
        {33,
         [](TRV_HbkSearchRuleWidget* widget) {
             AnswerNext([](QWidget* dialog) {
                 CheckPermission(dialog, 1);
                 CheckPermission(dialog, 2);
                 // Accept() is called here on the dialog class itself, after both rows are
                 // checked. AnswerNext looks at whether the dialog is still visible before it
                 // accepts, so the dialog is not closed twice.
                 static_cast<TRV_SearchRuleDaclDlg*>(dialog)->Accept();
             });
             As<TRV_HbkRuleDacl>(widget)->GetSelectButton()->click();
             EXPECT_EQ(As<TRV_HbkRuleDacl>(widget)->GetPermissions()->Count(), 2u);
         },
         none, "Please, select one or more permissions."},
        {12, text("4d 5a 90"), text("4d 5a9"),
         "Enter the HEX pattern as byte values of one or two hexadecimal digits (00 to FF) separated by blanks."},
        {35, text("Harbrook"), none, "Enter the program file value to search for."},
        {18,
         [](TRV_HbkSearchRuleWidget* widget) {
             // The tag is typed in the form "ID (name)", of which the ID counts. The refused input
             // below has a value but only a name as its tag, which shows that the tag is checked
             // apart from the value.
             As<TRV_HbkRuleExif>(widget)->GetTagEdit()->setText("9003 (DateTimeOriginal)");
             As<TRV_HbkRuleExif>(widget)->GetValueEdit()->setText("2024");
         },
         [](TRV_HbkSearchRuleWidget* widget) {
             As<TRV_HbkRuleExif>(widget)->GetTagEdit()->setText("Model");
             As<TRV_HbkRuleExif>(widget)->GetValueEdit()->setText("Canon");
         },
         "Enter the EXIF tag ID to search for."},
        {24, spins(1, 90, 0), spins(6, 100, 100), "The specified file name length range values are equal."},
        {23, spins(4, 40, 0), nullptr, nullptr},
        {22, spins(5, 12, 64), spins(5, 64, 12), "The specified name length range is invalid."},
        {42, spins(0, 3, 0), nullptr, nullptr},
        {28, spins(5, 2, 5), spins(5, 20, 5), "The specified name depth range is invalid."},
    };
    TRV_HbkConfigUser user(nullptr, nullptr);
    ASSERT_EQ(user.InitDefaultExifTags(), 1);
    TRV_HbkSearchRuleDlg reference(nullptr, nullptr, &user);
    // Ties the table to the chooser's list: a kind added to the chooser without a case here fails
    // at once. ChooseKind then finds each code, so no row is left untested unless a code is listed
    // twice.
    ASSERT_EQ(reference.GetRuleTypeList()->topLevelItemCount(), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        if (c.Invalid) {
            // The refused value gets a chooser of its own, so nothing of it can reach the valid
            // run below.
            TRV_HbkSearchRuleDlg chooser(nullptr, nullptr, &user);
            TRV_HbkSearchRuleWidget* widget = ChooseKind(chooser, c.Code);
            ASSERT_NE(widget, nullptr);
            c.Invalid(widget);
            // The dialog is shown without blocking, so the test can press Ok itself. Without it
            // the check that the dialog is still visible after the refusal would mean nothing.
            chooser.show();
            // Has to exist before Ok is pressed, because it collects the messages that the check
            // raises.
            FakePrompt prompt;
            chooser.GetOkButton()->click();
            EXPECT_TRUE(chooser.isVisible());
            EXPECT_NE(chooser.result(), QDialog::Accepted);
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        }
        TRV_HbkSearchRuleDlg chooser(nullptr, nullptr, &user);
        TRV_HbkSearchRuleWidget* widget = ChooseKind(chooser, c.Code);
        ASSERT_NE(widget, nullptr);
        ASSERT_EQ(widget->GetRuleType(), c.Code);
        c.Valid(widget);
        chooser.show();
        {
            FakePrompt prompt;
            chooser.GetOkButton()->click();
            // The streamed text is evaluated only when the check fails, that is when there is a
            // message, so Messages[0] is not touched on an empty list.
            EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
        }
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
        RulePtr stored = NewRule(c.Code);
        // The widget is still there after the dialog was accepted, and storing is a separate step:
        // Ok only checks and closes, as far as this test relies on it.
        ASSERT_EQ(chooser.GetRuleWidget()->UpdateSearchRule(stored.get()), 1);
        TRV_HbkSearchRuleDlg again(nullptr, nullptr, &user);
        ASSERT_EQ(again.FillDialog(stored.get()), 1);
        EXPECT_EQ(again.GetRuleWidget()->GetRuleType(), c.Code);
        RulePtr restored = NewRule(c.Code);
        ASSERT_EQ(again.GetRuleWidget()->UpdateSearchRule(restored.get()), 1);
        // Compares two stores with a load between them. A value that is stored but not loaded back
        // appears here as a difference from the first rule.
        EXPECT_EQ(rules_test::ExportLines(*restored), rules_test::ExportLines(*stored));
    }
}

TEST(GuiRuleKinds, NameAndTextKindsRefuseAnExpressionThatDoesNotCompile)
{
    struct Case {
        uint32_t Code;
        const char* Value;
        bool Accepted;
    } cases[] = {{1, "(unclosed", false}, {2, "[bad", false}, {13, "(unclosed", false}, {1, "^a.*b$", true},
                 {13, "x|y", true}};
    TRV_HbkConfigUser user(nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        TRV_HbkSearchRuleDlg chooser(nullptr, nullptr, &user);
        TRV_HbkSearchRuleWidget* widget = ChooseKind(chooser, c.Code);
        ASSERT_NE(widget, nullptr);
        // Operator 19 is the regular expression. The same characters would pass as a plain
        // pattern, so the operator has to be set for the expression to be compiled at all.
        ChooseOp(widget, 19);
        widget->findChildren<QLineEdit*>().value(0)->setText(c.Value);
        chooser.show();
        FakePrompt prompt;
        chooser.GetOkButton()->click();
        EXPECT_EQ(chooser.result() == QDialog::Accepted, c.Accepted);
        if (c.Accepted)
            continue;
        ASSERT_EQ(prompt.Messages.size(), 1u);
        // rfind with position 0 can match only at the very start, so this tests for a prefix. What
        // follows is the reason given for the particular expression and is left open.
        EXPECT_EQ(prompt.Messages[0].Text.rfind("The regular expression is not valid: ", 0), 0u)
            << prompt.Messages[0].Text;
    }
}

TEST(GuiRuleKinds, StoredValuesAreWhatTheEngineReads)
{
    TRV_HbkConfigUser user(nullptr, nullptr);
    ASSERT_EQ(user.InitDefaultExifTags(), 1);
    TRV_HbkSearchRuleFact factory(nullptr, &user);
    QWidget host;
    // The host and the factory are declared before all widgets made here, so they outlive them.
    // Each call gives a new widget, which the "again" checks need to prove that the values come
    // from the rule.
    auto make = [&](uint32_t code) {
        return std::unique_ptr<TRV_HbkSearchRuleWidget>(factory.CreateRuleWidget(&host, code));
    };

    // A plain pattern is upper-cased, an expression kept as typed.
    auto name = make(1);
    As<TRV_HbkRuleName>(name.get())->GetValueEdit()->setText("abc.txt");
    RulePtr rule = NewRule(1);
    ASSERT_EQ(name->UpdateSearchRule(rule.get()), 1);
    EXPECT_STREQ(static_cast<TRV_SearchRuleName*>(rule.get())->GetValue(), "ABC.TXT");
    // Only the operator changes; the edit still holds "abc.txt". The same rule is stored again, so
    // the upper-case value from the first store has to be replaced.
    ChooseOp(name.get(), 19);
    ASSERT_EQ(name->UpdateSearchRule(rule.get()), 1);
    EXPECT_STREQ(static_cast<TRV_SearchRuleName*>(rule.get())->GetValue(), "abc.txt");

    // Extensions are stored as words and shown joined by blanks.
    auto ext = make(6);
    As<TRV_HbkRuleExt>(ext.get())->GetValueEdit()->setText("exe dll");
    RulePtr extRule = NewRule(6);
    ASSERT_EQ(ext->UpdateSearchRule(extRule.get()), 1);
    auto* extensions = static_cast<TRV_SearchRuleExt*>(extRule.get());
    ASSERT_EQ(extensions->GetExtCount(), 2u);
    EXPECT_STREQ(extensions->GetExtension(0), "EXE");
    auto extAgain = make(6);
    ASSERT_EQ(extAgain->UpdateWidget(extRule.get()), 1);
    EXPECT_EQ(As<TRV_HbkRuleExt>(extAgain.get())->GetValueEdit()->text().toStdString(), "EXE DLL");

    // HEX bytes.
    auto pattern = make(12);
    As<TRV_HbkRulePattern>(pattern.get())->GetPatternEdit()->setText("4d 5a 90");
    As<TRV_HbkRulePattern>(pattern.get())->GetPositionSpin()->setValue(2);
    RulePtr patternRule = NewRule(12);
    ASSERT_EQ(pattern->UpdateSearchRule(patternRule.get()), 1);
    auto* bytes = static_cast<TRV_SearchRulePattern*>(patternRule.get());
    // Three words give three bytes: "4d 5a 90" is stored as 0x4D, 0x5A, 0x90. Shown again they
    // come out in upper case, so the text returns in one notation however it was typed.
    ASSERT_EQ(bytes->GetLength(), 3u);
    EXPECT_EQ(bytes->GetPattern()[0], 0x4D);
    EXPECT_EQ(bytes->GetPattern()[2], 0x90);
    EXPECT_EQ(bytes->GetPos(), 2u);
    auto patternAgain = make(12);
    ASSERT_EQ(patternAgain->UpdateWidget(patternRule.get()), 1);
    EXPECT_EQ(As<TRV_HbkRulePattern>(patternAgain.get())->GetPatternEdit()->text().toStdString(), "4D 5A 90");

    // The EXIF tag is the first word of the tag edit; blanks pass the check
    // but are not stored.
    auto exif = make(18);
    As<TRV_HbkRuleExif>(exif.get())->GetTagEdit()->setText("9003 (DateTimeOriginal)");
    As<TRV_HbkRuleExif>(exif.get())->GetValueEdit()->setText("2024");
    RulePtr exifRule = NewRule(18);
    ASSERT_EQ(exif->UpdateSearchRule(exifRule.get()), 1);
    // The word is read as hexadecimal: "9003" gives 0x9003, which is 36867, not the decimal 9003.
    EXPECT_EQ(static_cast<TRV_SearchRuleExif*>(exifRule.get())->GetTag(), 0x9003u);
    auto exifAgain = make(18);
    ASSERT_EQ(exifAgain->UpdateWidget(exifRule.get()), 1);
    // Six characters are the ID, the blank and the opening bracket. This proves that a name is
    // added on loading without fixing which one.
    EXPECT_EQ(As<TRV_HbkRuleExif>(exifAgain.get())->GetTagEdit()->text().left(6).toStdString(), "9003 (");
    As<TRV_HbkRuleExif>(exif.get())->GetTagEdit()->setText("   ");
    {
        // Storing runs the check itself and raises the message, so a caller that stores without Ok
        // is refused as well. The inner scope limits the fake prompt to this one step.
        FakePrompt prompt;
        EXPECT_EQ(exif->UpdateSearchRule(exifRule.get()), 0);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Enter the EXIF tag ID to search for.");
    }

    // The relative time kind: no value for Today, a second spin box for a
    // range between the first one and the unit box.
    auto time = make(10);
    auto* ages = As<TRV_HbkRuleTime>(time.get());
    EXPECT_EQ(time->GetOperatorBox()->currentText().toStdString(), "Today");
    // With Today there is nothing to count, so the editors are disabled but still exist; choosing
    // a range below enables them again.
    EXPECT_FALSE(ages->GetFirstSpin()->isEnabled());
    EXPECT_FALSE(ages->GetUnitBox()->isEnabled());
    RulePtr timeRule = NewRule(10);
    ASSERT_EQ(time->UpdateSearchRule(timeRule.get()), 1);
    EXPECT_EQ(static_cast<TRV_SearchRuleTime*>(timeRule.get())->GetOperator(), 14u);
    ChooseOp(time.get(), 5);
    ASSERT_NE(ages->GetSecondSpin(), nullptr);
    EXPECT_TRUE(ages->GetFirstSpin()->isEnabled());
    // With a range chosen the label is at position 2, the second spin box at 3 and the unit box at
    // 4. A change in the order of the row's editors has to be followed here.
    auto* row = static_cast<QHBoxLayout*>(time->layout());
    EXPECT_EQ(qobject_cast<QLabel*>(row->itemAt(2)->widget())->text().toStdString(), "To:");
    EXPECT_EQ(row->itemAt(3)->widget(), ages->GetSecondSpin());
    EXPECT_EQ(row->itemAt(4)->widget(), ages->GetUnitBox());
    ages->GetFirstSpin()->setValue(1);
    ages->GetSecondSpin()->setValue(3);
    ages->GetUnitBox()->setCurrentIndex(1);
    ASSERT_EQ(time->UpdateSearchRule(timeRule.get()), 1);
    auto* stored = static_cast<TRV_SearchRuleTime*>(timeRule.get());
    EXPECT_EQ(stored->GetOperator(), 5u);
    EXPECT_EQ(stored->GetTime1(), 1u);
    EXPECT_EQ(stored->GetTime2(), 3u);
    EXPECT_EQ(stored->GetUnits(), 1u);
    ChooseOp(time.get(), 0);
    // Leaving the range removes the second spin box, so a pointer to it must not be kept across a
    // change of operator.
    EXPECT_EQ(ages->GetSecondSpin(), nullptr);
    ChooseOp(time.get(), 6);
    // The range end is built anew and starts at 0; the 3 entered before the change to operator 0
    // is not remembered.
    EXPECT_EQ(ages->GetSecondSpin()->value(), 0);
    // The pointer refers to the rule in timeRule, so changing the operator here prepares what the
    // next UpdateWidget loads.
    stored->SetOperator(18);
    auto future = make(10);
    ASSERT_EQ(future->UpdateWidget(timeRule.get()), 1);
    EXPECT_EQ(future->GetOperatorBox()->currentText().toStdString(), "In Future");
    EXPECT_FALSE(As<TRV_HbkRuleTime>(future.get())->GetFirstSpin()->isEnabled());
    // An operator outside the kind's set is not loaded.
    stored->SetOperator(21);
    EXPECT_EQ(future->UpdateWidget(timeRule.get()), 0);

    // A date is stored as its text and parsed.
    auto date = make(17);
    ChooseOp(date.get(), 1);
    As<TRV_HbkRuleDate>(date.get())->GetFirstDate()->setDate(QDate(2024, 3, 7));
    RulePtr dateRule = NewRule(17);
    ASSERT_EQ(date->UpdateSearchRule(dateRule.get()), 1);
    // Month and day are padded to two digits, and the parsed form is filled in the same store, so
    // the text and the date cannot differ after it.
    EXPECT_STREQ(static_cast<TRV_SearchRuleDate*>(dateRule.get())->GetTime1(), "2024:03:07");
    EXPECT_EQ(static_cast<TRV_SearchRuleDate*>(dateRule.get())->GetDate1()->Day, 7);

    // Lengths start at 255, a range end at 1024; a size keeps its unit.
    auto length = make(22);
    EXPECT_EQ(As<TRV_HbkRuleLength>(length.get())->GetFirstSpin()->value(), 255);
    EXPECT_EQ(As<TRV_HbkRuleLength>(length.get())->GetFirstSpin()->suffix().toStdString(), " Characters");
    ChooseOp(length.get(), 5);
    ASSERT_NE(As<TRV_HbkRuleLength>(length.get())->GetSecondSpin(), nullptr);
    EXPECT_EQ(As<TRV_HbkRuleLength>(length.get())->GetSecondSpin()->value(), 1024);
    auto size = make(7);
    As<TRV_HbkRuleSize>(size.get())->GetFirstSpin()->setValue(5);
    As<TRV_HbkRuleSize>(size.get())->GetUnitBox()->setCurrentIndex(2);
    RulePtr sizeRule = NewRule(7);
    ASSERT_EQ(size->UpdateSearchRule(sizeRule.get()), 1);
    EXPECT_EQ(static_cast<TRV_SearchRuleSize*>(sizeRule.get())->GetSize1(), 5u);
    EXPECT_EQ(static_cast<TRV_SearchRuleSize*>(sizeRule.get())->GetUnits(), 2u);

    // Mask descriptions.
    auto attr = make(11);
    RulePtr attrRule = NewRule(11);
    char text[260];
    // 0x21 is 0x20 plus 0x01, two bits and two words. 0x10 has no word in the description and
    // gives an empty text. Both go through the same widget and buffer, so the second pass also
    // shows that the first text is cleared.
    for (auto [mask, expected] : {std::pair<uint32_t, const char*>{0x21, "ARCHIVE READONLY"}, {0x10, ""}}) {
        static_cast<TRV_SearchRuleAttr*>(attrRule.get())->SetMask(mask);
        ASSERT_EQ(attr->UpdateWidget(attrRule.get()), 1);
        As<TRV_HbkRuleAttr>(attr.get())->BuildAttrMaskDescription(text, sizeof(text));
        EXPECT_STREQ(text, expected);
    }
    auto wday = make(40);
    RulePtr wdayRule = NewRule(40);
    // 0x41 sets bits 0 and 6, the same numbers that the day dialog's boxes have, and the two days
    // are named in the order of their bits.
    static_cast<TRV_SearchRuleWDay*>(wdayRule.get())->SetDaysMask(0x41);
    ASSERT_EQ(wday->UpdateWidget(wdayRule.get()), 1);
    As<TRV_SearchRuleWidgetWDay>(wday.get())->BuildWDayMaskDescription(text, sizeof(text));
    EXPECT_STREQ(text, "Sunday Saturday");
    EXPECT_EQ(As<TRV_SearchRuleWidgetWDay>(wday.get())->GetDescriptionEdit()->text().toStdString(), "Sunday Saturday");

    // A permission rule without permissions shows its own description.
    auto dacl = make(33);
    RulePtr daclRule = NewRule(33);
    ASSERT_EQ(dacl->UpdateWidget(daclRule.get()), 1);
    EXPECT_NE(As<TRV_HbkRuleDacl>(dacl.get())->GetDescriptionEdit()->text().toStdString(), "Select Permissions");

    // A category with a plug-in and a class but no group is complete.
    auto category = make(14);
    RulePtr categoryRule = NewRule(14);
    static_cast<TRV_SearchRuleClass*>(categoryRule.get())->SetModuleName("Default");
    static_cast<TRV_SearchRuleClass*>(categoryRule.get())->SetClassName("Images");
    ASSERT_EQ(category->UpdateWidget(categoryRule.get()), 1);
    // Takes any message that the check might raise, so a failing check ends in a result of the
    // test and not in an open message box.
    FakePrompt prompt;
    EXPECT_EQ(category->Validate(), 1);
}

TEST(GuiRuleChooser, OpensOnTheFirstKindAndKeepsTheClickedOne)
{
    TRV_HbkSearchRuleDlg chooser(nullptr, nullptr, nullptr);
    EXPECT_EQ(chooser.windowTitle().toStdString(), "Advanced File Search Criteria");
    EXPECT_EQ(chooser.size(), QSize(480, 348));
    QTreeWidget* list = chooser.GetRuleTypeList();
    ASSERT_EQ(list->topLevelItemCount(), 35);
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "Select Advanced File Search Criteria");
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "Search Files Categorized As");
    EXPECT_EQ(list->topLevelItem(34)->text(1).toStdString(), "Search Files with Full Name Depth");
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    // The first kind is shown right after construction, without a click, so GetRuleWidget() can be
    // used at once.
    ASSERT_NE(dynamic_cast<TRV_HbkRuleClass*>(chooser.GetRuleWidget()), nullptr);

    // A kind the list does not offer leaves the chooser as it was.
    RulePtr hash = NewRule(41);
    EXPECT_EQ(chooser.FillDialog(hash.get()), 0);
    // The refused rule neither removes nor replaces the widget: the category kind, 14, is still
    // there.
    EXPECT_EQ(chooser.GetRuleWidget()->GetRuleType(), 14u);

    // Moving the current row without a click keeps the shown kind.
    TRV_HbkSearchRuleWidget* size = ChooseKind(chooser, 7);
    ASSERT_NE(size, nullptr);
    list->setCurrentItem(list->topLevelItem(3));
    EXPECT_EQ(chooser.GetRuleWidget(), size);
    EXPECT_EQ(chooser.GetRuleWidget()->GetRuleType(), 7u);
    // Clicking the chosen row again starts it afresh.
    As<TRV_HbkRuleSize>(size)->GetFirstSpin()->setValue(9);
    // The click replaces the widget even though the kind is the same, so the earlier pointer is
    // not used from here on. The value of 9 goes with the old widget and the new one starts at 0.
    TRV_HbkSearchRuleWidget* fresh = ChooseKind(chooser, 7);
    EXPECT_EQ(As<TRV_HbkRuleSize>(fresh)->GetFirstSpin()->value(), 0);
    chooser.show();
    // No fake prompt is set up here, so this relies on the untouched size widget passing its
    // check.
    chooser.GetOkButton()->click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

TEST(GuiRuleChooser, Screenshot)
{
    // The EXIF tags are loaded for the pictures, since the EXIF kind is one of them. Each picture
    // has its own chooser, so no state from one shows in the next.
    TRV_HbkConfigUser user(nullptr, nullptr);
    user.InitDefaultExifTags();
    TRV_HbkSearchRuleDlg chooser(nullptr, nullptr, &user);
    TakeScreenshot(&chooser, "rule_type_chooser");
    TRV_HbkSearchRuleDlg range(nullptr, nullptr, &user);
    // Operator 5 brings up the second spin box, so the picture shows the row at its widest for
    // this kind.
    ChooseOp(ChooseKind(range, 10), 5);
    TakeScreenshot(&range, "rule_type_chooser_time_range");
    TRV_HbkSearchRuleDlg exif(nullptr, nullptr, &user);
    ChooseKind(exif, 18);
    TakeScreenshot(&exif, "rule_type_chooser_exif");
}
