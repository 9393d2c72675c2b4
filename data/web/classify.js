// The quick classification form (see analyze.js).
function classifyLocationsModeChanged() {
    var mode = document.getElementById('classify_locations_mode');
    var value = document.getElementById('classify_locations_value');
    if (mode && value)
        value.disabled = mode.value != '1';
}
function updateClassifyControls() { classifyLocationsModeChanged(); }
