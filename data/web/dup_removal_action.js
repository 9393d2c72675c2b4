// The removal action forms: the destination directory is asked for only by
// the actions that move files (3 Move To Directory, 5 Compress and Move To).
function actionTypeChanged() {
    var type = document.getElementById('action_type');
    var value = document.getElementById('action_value');
    if (type && value)
        value.disabled = !(type.value == '3' || type.value == '5');
}
