// The category page of a category rule (rule_select_category): the chosen
// plug-in's categories are read level by level from "plugin_get_categories"
// (pid, level and, below the first level, the id of the category chosen one
// level up) and fill the three category selects.

function categorySession() {
    var match = /[?&]sid=([^&]*)/.exec(window.location.search);
    return match ? match[1] : '';
}

function clearCategoryLevels(from) {
    for (var level = from; level <= 3; level++) {
        var select = document.getElementById('category_' + level);
        if (select)
            while (select.options.length)
                select.remove(0);
    }
}

function loadCategoryLevel(level, categoryId) {
    var plugin = document.getElementById('plugin');
    var select = document.getElementById('category_' + level);
    clearCategoryLevels(level);
    if (!plugin || !select || plugin.value === '')
        return;
    var address = 'plugin_get_categories?sid=' + categorySession() + '&pid=' + encodeURIComponent(plugin.value) +
                  '&level=' + level;
    if (categoryId)
        address += '&cid=' + encodeURIComponent(categoryId);
    var request = new XMLHttpRequest();
    request.onreadystatechange = function() {
        if (request.readyState != 4 || request.status != 200 || !request.responseXML)
            return;
        var items = request.responseXML.getElementsByTagName('category');
        if (!items.length)
            return;
        // An empty first choice: the level above is the category.
        select.add(new Option('', ''));
        for (var i = 0; i < items.length; i++)
            select.add(new Option(items[i].textContent, items[i].getAttribute('id')));
    };
    request.open('GET', address, true);
    request.send();
}

function categoryPluginChanged() { loadCategoryLevel(1, ''); }

// A choice at one level fills the next one (level is the next level).
function categoryChanged(level) {
    level = Number(level);
    if (level > 3)
        return;
    var above = document.getElementById('category_' + (level - 1));
    if (above && above.value !== '')
        loadCategoryLevel(level, above.value);
    else
        clearCategoryLevels(level);
}
