// Status page: follows the command states through the "commands" feed and
// updates the rows in place (texts set as text, never as markup).
var hbkCommandsTimer = null;

function hbkIsRunning(status) {
    return status == 10 || status == 11 || status == 12 || status == 14;
}

function hbkCommandsCaption() {
    return document.getElementById('commands_status');
}

function hbkSetCell(row, index, text) {
    var cells = row.getElementsByTagName('td');
    if (cells.length > index)
        cells[index].textContent = text;
}

// The start or stop control of a row, rebuilt when the command starts or
// ends: a link to the stop page, or a small form that posts the start.
function hbkSetControl(row, cid, sid, running) {
    var old = document.getElementById('ctrl_' + cid);
    if (!old)
        return;
    var holder = old.tagName.toLowerCase() == 'button' ? old.parentNode : old;
    var image = document.createElement('img');
    image.setAttribute('title', 'Start/Stop Command');
    image.setAttribute('align', 'top');
    var control;
    if (running) {
        control = document.createElement('a');
        control.setAttribute('href', 'stop_command?sid=' + encodeURIComponent(sid) + '&cid=' + encodeURIComponent(cid));
        control.id = 'ctrl_' + cid;
        image.setAttribute('src', 'resources/stop_16px.png');
        control.appendChild(image);
    } else {
        var token = document.querySelector("input[name='token']");
        control = document.createElement('form');
        control.className = 'post_link';
        control.setAttribute('method', 'POST');
        control.setAttribute('action', 'start_command?sid=' + encodeURIComponent(sid) + '&cid=' + encodeURIComponent(cid));
        var field = document.createElement('input');
        field.setAttribute('type', 'hidden');
        field.setAttribute('name', 'token');
        field.setAttribute('value', token ? token.value : '');
        var button = document.createElement('button');
        button.setAttribute('type', 'submit');
        button.className = 'link';
        button.id = 'ctrl_' + cid;
        image.setAttribute('src', 'resources/start_16px.png');
        button.appendChild(image);
        control.appendChild(field);
        control.appendChild(button);
    }
    holder.parentNode.replaceChild(control, holder);
}

function hbkUpdateCommands(xml) {
    var caption = hbkCommandsCaption();
    var root = xml.documentElement;
    if (!caption || !root || root.nodeName != 'commands')
        return;
    if (root.getAttribute('cstatus') != caption.getAttribute('cstatus')) {
        // Commands were added, renamed or deleted: the table is rebuilt.
        window.location.reload();
        return;
    }
    var stime = document.getElementById('stime');
    if (stime)
        stime.textContent = root.getAttribute('stime');
    var sid = caption.getAttribute('sid');
    var commands = root.getElementsByTagName('command');
    for (var i = 0; i < commands.length; i++) {
        var command = commands[i];
        var cid = command.getAttribute('id');
        var row = document.querySelector("tr[cid='" + cid.replace(/[^0-9]/g, '') + "']");
        if (!row)
            continue;
        var status = parseInt(command.getAttribute('tstatus'), 10);
        var image = row.getElementsByTagName('img')[0];
        if (image)
            image.setAttribute('src', command.getAttribute('icon'));
        hbkSetCell(row, 2, command.textContent);
        hbkSetCell(row, 3, command.getAttribute('files'));
        hbkSetCell(row, 4, command.getAttribute('space'));
        hbkSetCell(row, 5, command.getAttribute('errors'));
        var running = hbkIsRunning(status) && command.getAttribute('tid') != '4294967295';
        var wasRunning = row.getAttribute('data-running') == '1';
        if (sid != 'NA' && running != wasRunning)
            hbkSetControl(row, cid, sid, running);
        row.setAttribute('data-running', running ? '1' : '0');
    }
}

function hbkPollCommands() {
    var caption = hbkCommandsCaption();
    if (!caption)
        return;
    var request = new XMLHttpRequest();
    request.open('GET', 'commands?sid=' + encodeURIComponent(caption.getAttribute('sid')), true);
    request.onreadystatechange = function () {
        if (request.readyState != 4)
            return;
        if (request.status == 200 && request.responseXML)
            hbkUpdateCommands(request.responseXML);
        scheduleCommandsUpdate();
    };
    request.send(null);
}

function scheduleCommandsUpdate() {
    var rows = document.querySelectorAll('tr[cid]');
    for (var i = 0; i < rows.length; i++) {
        if (!rows[i].hasAttribute('data-running'))
            rows[i].setAttribute('data-running', rows[i].querySelector("a[id^='ctrl_']") ? '1' : '0');
    }
    if (hbkCommandsTimer)
        clearTimeout(hbkCommandsTimer);
    hbkCommandsTimer = setTimeout(hbkPollCommands, 1000);
}
