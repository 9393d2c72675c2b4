// The pie charts of the report and analysis pages. A page holds the chart's
// div ('chart', 'hosts_chart' or 'users_chart') and a hidden table
// 'chart_data' with one row per slice: its label and its share in percent.
// updatePieChart() (and updatePieCharts(), the same) draws that table into
// the div with Chart.js, one slice per row; a page without rows draws none.
var hbkChartColors = ['#4e79a7', '#f28e2b', '#e15759', '#76b7b2', '#59a14f', '#edc948', '#b07aa1',
                      '#ff9da7', '#9c755f', '#bab0ac'];

function hbkChartDiv() {
    var ids = ['chart', 'hosts_chart', 'users_chart'];
    for (var i = 0; i < ids.length; i++) {
        var div = document.getElementById(ids[i]);
        if (div)
            return div;
    }
    return null;
}

function hbkChartRows() {
    var table = document.getElementById('chart_data');
    var labels = [], values = [];
    if (!table)
        return {labels: labels, values: values};
    var rows = table.getElementsByTagName('tr');
    for (var i = 0; i < rows.length; i++) {
        var cells = rows[i].getElementsByTagName('td');
        if (cells.length < 2)
            continue;
        labels.push(cells[0].textContent);
        var value = parseFloat(cells[1].textContent);
        values.push(isNaN(value) ? 0 : value);
    }
    return {labels: labels, values: values};
}

// The legend is a list of the page beside the pie, not part of the canvas:
// a long name wraps within the chart's width instead of being cut off.
function hbkChartLegend(div, labels, colors) {
    var list = document.createElement('ul');
    list.className = 'chart_legend';
    list.id = div.id + '_legend';
    for (var i = 0; i < labels.length; i++) {
        var item = document.createElement('li');
        var box = document.createElement('span');
        box.className = 'chart_legend_box';
        box.style.background = colors[i];
        item.appendChild(box);
        item.appendChild(document.createTextNode(labels[i]));
        list.appendChild(item);
    }
    div.appendChild(list);
}

function updatePieChart() {
    var div = hbkChartDiv();
    var rows = hbkChartRows();
    if (!div || rows.labels.length == 0)
        return;
    if (typeof Chart === 'undefined') {
        // A build that could not fetch the chart library: the table above
        // holds the same figures.
        var note = document.createElement('div');
        note.className = 'chart_missing';
        note.textContent = 'No pie chart: the chart library (chart.umd.js) is not installed on this server. ' +
            'The table shows the same figures.';
        div.appendChild(note);
        return;
    }
    var canvas = document.createElement('canvas');
    canvas.id = div.id + '_canvas';
    canvas.width = 280;
    canvas.height = 280;
    div.className = 'pie_chart';
    div.appendChild(canvas);
    var colors = [];
    for (var i = 0; i < rows.labels.length; i++)
        colors.push(hbkChartColors[i % hbkChartColors.length]);
    new Chart(canvas, {
        type: 'pie',
        data: {labels: rows.labels, datasets: [{data: rows.values, backgroundColor: colors}]},
        options: {
            responsive: false,
            animation: false,
            plugins: {
                legend: {display: false},
                tooltip: {callbacks: {label: function (item) { return item.label; }}}
            }
        }
    });
    hbkChartLegend(div, rows.labels, colors);
}

function updatePieCharts() {
    updatePieChart();
}
