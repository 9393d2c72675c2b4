// The quick duplicates search form (see analyze.js).
function duplicatesLocationsModeChanged() {
    var mode = document.getElementById('duplicates_locations_mode');
    var value = document.getElementById('duplicates_locations_value');
    if (mode && value)
        value.disabled = mode.value != '1';
}
function updateDuplicatesControls() { duplicatesLocationsModeChanged(); }
