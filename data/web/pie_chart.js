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

function updatePieChart() {
    var div = hbkChartDiv();
    var rows = hbkChartRows();
    if (!div || rows.labels.length == 0 || typeof Chart === 'undefined')
        return;
    var canvas = document.createElement('canvas');
    canvas.id = div.id + '_canvas';
    canvas.width = 720;
    canvas.height = 280;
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
                legend: {position: 'right', labels: {boxWidth: 12, font: {size: 11}}},
                tooltip: {callbacks: {label: function (item) { return item.label; }}}
            }
        }
    });
}

function updatePieCharts() {
    updatePieChart();
}
