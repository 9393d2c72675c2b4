// Command page: follows one command's state through the "command_status"
// feed.
var hbkCommandTimer = null;

function hbkSetText(id, text) {
    var element = document.getElementById(id);
    if (element)
        element.textContent = text;
}

function hbkUpdateCommand(xml) {
    var root = xml.documentElement;
    if (!root || root.nodeName != 'command')
        return;
    var status = parseInt(root.getAttribute('tstatus'), 10);
    hbkSetText('status_text', root.textContent);
    hbkSetText('status_files', root.getAttribute('files'));
    hbkSetText('status_space', root.getAttribute('space'));
    hbkSetText('status_errors', root.getAttribute('errors'));
    hbkSetText('stime', root.getAttribute('stime'));
    var image = document.getElementById('status_image');
    if (image)
        image.setAttribute('src', 'resources/' + (status == 11 ? 'active_64px.gif' :
                                                  status == 14 ? 'pending_64px.gif' : 'harbrook_64px.png'));
}

function hbkPollCommand() {
    var table = document.getElementById('command');
    if (!table)
        return;
    var request = new XMLHttpRequest();
    request.open('GET', 'command_status?sid=' + encodeURIComponent(table.getAttribute('sid')) + '&cid=' +
                 encodeURIComponent(table.getAttribute('cid')), true);
    request.onreadystatechange = function () {
        if (request.readyState != 4)
            return;
        if (request.status == 200 && request.responseXML)
            hbkUpdateCommand(request.responseXML);
        scheduleCommandStatusUpdate();
    };
    request.send(null);
}

function scheduleCommandStatusUpdate() {
    if (hbkCommandTimer)
        clearTimeout(hbkCommandTimer);
    hbkCommandTimer = setTimeout(hbkPollCommand, 1000);
}
