// What the elements of every page do, named by their data attributes: the
// pages hold no script of their own (their Content-Security-Policy runs
// only the server's script files).
//   data-href='ADDRESS'   a click opens the address
//   data-back             a click goes back one page
//   data-submit-mode='N'  a click (a button) or a change (a list) sets the
//                         form's submit_mode to N and sends the form
//   data-submit           a change sends the form
//   data-call='NAME'      a click (a button) or a change (a list) calls the
//                         function NAME of the page's script, with
//                         data-arg as its argument when there is one
// On the body: data-onload='NAME' calls NAME once the page is loaded, and
// data-reload='MS' loads the page again after MS milliseconds.

(function () {
    'use strict';

    function call(element) {
        var name = element.getAttribute('data-call');
        if (!name || typeof window[name] !== 'function')
            return;
        if (element.hasAttribute('data-arg'))
            window[name](element.getAttribute('data-arg'));
        else
            window[name]();
    }

    function submitMode(element) {
        var form = element.form;
        if (!form)
            return;
        if (form.submit_mode)
            form.submit_mode.value = element.getAttribute('data-submit-mode');
        form.submit();
    }

    function isList(element) {
        return element.tagName === 'SELECT';
    }

    document.addEventListener('click', function (event) {
        var element = event.target.closest('[data-href],[data-back],[data-submit-mode],[data-call]');
        if (!element || isList(element))
            return;
        if (element.hasAttribute('data-href')) {
            window.location = element.getAttribute('data-href');
        } else if (element.hasAttribute('data-back')) {
            history.go(-1);
        } else if (element.hasAttribute('data-submit-mode')) {
            submitMode(element);
        } else {
            call(element);
        }
    });

    document.addEventListener('change', function (event) {
        var element = event.target;
        if (!isList(element))
            return;
        if (element.hasAttribute('data-submit-mode'))
            submitMode(element);
        else if (element.hasAttribute('data-submit') && element.form)
            element.form.submit();
        else if (element.hasAttribute('data-call'))
            call(element);
    });

    window.addEventListener('load', function () {
        var body = document.body;
        var name = body.getAttribute('data-onload');
        if (name && typeof window[name] === 'function')
            window[name]();
        var reload = parseInt(body.getAttribute('data-reload'), 10);
        if (reload > 0)
            setTimeout(function () { window.location.reload(); }, reload);
    });
}());
