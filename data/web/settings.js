// Settings forms: a check box of class 'cenable' enables the inputs of its
// row (or, alone in its row, those of the form's data table).
function hbkApplyEnable(box) {
    var row = box.closest('tr');
    var inputs = row ? row.querySelectorAll('input, select') : [];
    var others = [];
    for (var i = 0; i < inputs.length; i++)
        if (inputs[i] !== box)
            others.push(inputs[i]);
    if (others.length == 0) {
        var table = box.form ? box.form.querySelector('table.dialog_data') : null;
        var fields = table ? table.querySelectorAll('input, select') : [];
        for (var j = 0; j < fields.length; j++)
            others.push(fields[j]);
    }
    for (var k = 0; k < others.length; k++)
        others[k].disabled = !box.checked;
}

window.addEventListener('load', function () {
    var boxes = document.querySelectorAll('input.cenable');
    for (var i = 0; i < boxes.length; i++) {
        hbkApplyEnable(boxes[i]);
        boxes[i].addEventListener('change', function (event) { hbkApplyEnable(event.target); });
    }
});
