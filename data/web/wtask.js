// Progress page of a web task: follows the task through "wtask_status" and
// shows the download link once it is done.
var hbkTaskTimer = null;

function hbkUpdateTask(xml) {
    var root = xml.documentElement;
    if (!root || root.nodeName != 'wtask')
        return true;
    var status = parseInt(root.getAttribute('status'), 10);
    var line = document.getElementById('status_string');
    if (line) {
        while (line.firstChild)
            line.removeChild(line.firstChild);
        var link = root.getAttribute('slink');
        if (link) {
            var anchor = document.createElement('a');
            anchor.id = 'download';
            anchor.setAttribute('href', link);
            anchor.textContent = root.textContent;
            line.appendChild(anchor);
        } else {
            line.textContent = root.textContent;
        }
    }
    var image = document.getElementById('status_image');
    if (image)
        image.setAttribute('src', 'resources/' + (status == 10 || status == 11 ? 'job_active.gif' : 'job_completed.png'));
    return status == 10 || status == 11;
}

function hbkPollTask() {
    var caption = document.getElementById('wtask_status');
    if (!caption)
        return;
    var request = new XMLHttpRequest();
    request.open('GET', 'wtask_status?sid=' + encodeURIComponent(caption.getAttribute('sid')) + '&wt=' +
                 encodeURIComponent(caption.getAttribute('wt')), true);
    request.onreadystatechange = function () {
        if (request.readyState != 4)
            return;
        var more = true;
        if (request.status == 200 && request.responseXML)
            more = hbkUpdateTask(request.responseXML);
        if (more)
            scheduleWebTaskUpdate();
    };
    request.send(null);
}

function scheduleWebTaskUpdate() {
    if (hbkTaskTimer)
        clearTimeout(hbkTaskTimer);
    hbkTaskTimer = setTimeout(hbkPollTask, 1000);
}
