// The quick analysis, classification and duplicates forms: the text field
// of directories is used only when the mode asks for directories.
function hbkLocationsChanged(field) {
    var mode = document.getElementById(field + '_locations_mode');
    var value = document.getElementById(field + '_locations_value');
    if (mode && value)
        value.disabled = mode.value != '1';
}

function analyzeLocationsModeChanged() { hbkLocationsChanged('analyze'); }
function updateAnalyzeControls() { hbkLocationsChanged('analyze'); }
