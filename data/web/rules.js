// The form of one file-matching rule (edit_command_rule, add_command_rule):
// a change of the rule's kind or operator shows the operators, labels, rows
// and units of the new choice, as the server draws them for a saved rule;
// the Select buttons and Save post the form with the submit mode the server
// reads.

var ruleKinds = {
    0: {label: 'Nested Rules', ops: 'list'},
    1: {label: 'File Name', ops: 'name'},
    3: {label: 'Full File Name', ops: 'name'},
    6: {label: 'Extensions', ops: 'value'},
    7: {label: 'File Size', ops: 'size', units: 'size'},
    8: {label: 'Last Access Time', ops: 'time', units: 'time'},
    9: {label: 'Creation Time', ops: 'time', units: 'time'},
    10: {label: 'Modification Time', ops: 'time', units: 'time'},
    11: {label: 'File Attributes', ops: 'attr'},
    12: {label: 'Binary Pattern', ops: 'pattern'},
    13: {label: 'Text String', ops: 'text'},
    14: {label: 'File Category', ops: 'category'},
    15: {label: 'Last Access Date', ops: 'date'},
    16: {label: 'Creation Date', ops: 'date'},
    17: {label: 'Modification Date', ops: 'date'},
    18: {label: 'Tag Value', ops: 'value'},
    21: {label: 'User Name', ops: 'value'}
};

var ruleOperators = {
    list: [[0, 'Select Nested File Matching Rules']],
    name: [[10, 'Contains'], [11, 'Not Contain'], [0, 'Equals'], [7, 'Not Equal'], [8, 'Begins With'],
           [9, 'Not Begin'], [12, 'Ends With'], [13, 'Not End With'], [19, 'RegEx'], [21, 'RegEx File'],
           [20, 'Wildcard']],
    value: [[0, 'Equals'], [7, 'Not Equal'], [10, 'Contains'], [11, 'Not Contain'], [8, 'Begins With'],
            [9, 'Not Begin'], [12, 'Ends With'], [13, 'Not End With']],
    size: [[2, 'More Than'], [1, 'Less Than'], [4, 'More or Equal'], [3, 'Less Or Equal'], [5, 'In Range'],
           [6, 'Out Of Range'], [0, 'Equals'], [7, 'Not Equal']],
    time: [[14, 'Today'], [15, 'During This Week'], [16, 'During This Month'], [17, 'During This Year'],
           [2, 'More Than'], [1, 'Less Than'], [4, 'More or Equal'], [3, 'Less or Equal'], [5, 'In Range'],
           [6, 'Out Of Range'], [0, 'Equals'], [7, 'Not Equal']],
    attr: [[0, 'With Attributes'], [7, 'Without Attributes']],
    pattern: [[0, 'Matches HEX Pattern'], [7, 'Not Match HEX Pattern']],
    text: [[10, 'Includes Text String'], [11, 'Not Include Text String'], [19, 'Match RegEx'], [21, 'RegEx File']],
    category: [[0, 'Categorized As'], [7, 'Not Categorized']],
    date: [[2, 'Recent Than'], [1, 'Older Than'], [4, 'Recent or Equal'], [3, 'Older or Equal'], [5, 'In Range'],
           [6, 'Out Of Range'], [0, 'Equals'], [7, 'Not Equal']]
};

var ruleUnits = {
    size: [[0, 'Bytes'], [1, 'KBytes'], [2, 'MBytes'], [3, 'GBytes']],
    time: [[0, 'Days'], [1, 'Weeks'], [2, 'Months'], [3, 'Years']]
};

function ruleElement(id) { return document.getElementById(id); }

function ruleType() { return parseInt(ruleElement('rule_type').value, 10); }

function ruleOperator() {
    var select = ruleElement('rule_operator');
    return select && select.value !== '' ? parseInt(select.value, 10) : 0;
}

function fillRuleSelect(select, rows, keep) {
    while (select.options.length)
        select.remove(0);
    for (var i = 0; i < rows.length; i++) {
        var option = document.createElement('option');
        option.value = rows[i][0];
        option.text = rows[i][1];
        if (rows[i][0] == keep)
            option.selected = true;
        select.add(option);
    }
}

function showRuleRow(id, shown) {
    var row = ruleElement(id);
    if (row)
        row.style.display = shown ? 'table-row' : 'none';
}

function isTimeKind(type) { return type >= 8 && type <= 10; }
function isDateKind(type) { return type >= 15 && type <= 17; }
function isRangeOperator(op) { return op == 5 || op == 6; }
function isPeriodOperator(op) { return op >= 14 && op <= 17; }

// Rows and labels for the kind and operator chosen.
function ruleOperatorChanged() {
    var type = ruleType();
    var op = ruleOperator();
    var kind = ruleKinds[type] || {label: 'Rule Value', ops: ''};
    showRuleRow('exif_row', type == 18);
    showRuleRow('v1_row', !(isTimeKind(type) && isPeriodOperator(op)));
    showRuleRow('v2_row', type == 12 || ((type == 7 || isTimeKind(type) || isDateKind(type)) && isRangeOperator(op)));
    showRuleRow('units_row', type == 7 || (isTimeKind(type) && !isPeriodOperator(op)));
    ruleElement('v1_label').textContent = (isRangeOperator(op) ? 'From' : kind.label) + ':';
    ruleElement('v2_label').textContent = (type == 12 ? 'Position' : 'To') + ':';
    ruleElement('units_label').textContent = (type == 7 ? 'Size Units' : isTimeKind(type) ? 'Time Units' : 'Units') + ':';
    var picked = type == 0 || type == 11 || type == 14;
    ruleElement('select_rule_value').style.display = picked ? 'inline' : 'none';
    ruleElement('rule_value').style.width = picked ? '208px' : '275px';
}

function ruleTypeChanged() {
    var type = ruleType();
    var kind = ruleKinds[type] || {ops: ''};
    fillRuleSelect(ruleElement('rule_operator'), ruleOperators[kind.ops] || [], ruleOperator());
    var units = ruleElement('rule_units');
    fillRuleSelect(units, ruleUnits[kind.units] || [], units.value);
    ruleOperatorChanged();
}

function submitRule(mode) {
    ruleElement('submit_mode').value = mode;
    document.forms['rule_form'].submit();
}

// The Select button of the value: the page that chooses it for the kind.
function selectRuleValue() {
    var type = ruleType();
    if (type == 14)
        submitRule('SELECT-CATEGORY');
    else if (type == 11)
        submitRule('SELECT-ATTRIBUTES');
    else if (type == 0)
        submitRule('SELECT-NESTED-RULES');
}

function selectExifTag() { submitRule('SELECT-EXIF'); }

function saveRule() { submitRule('SAVE'); }
