/* Asks the top-level window of the given name to close, the way a window manager's close
   button does (WM_DELETE_WINDOW), on a display without a window manager. Exits 1 when no
   such window is found. With --intern-atoms it only makes the protocol atoms exist, as a
   window manager would before any program starts: JUCE looks them up without creating them. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <string.h>

static Window findNamed (Display* display, Window parent, const char* name)
{
    Window root, ignored, *children = NULL;
    unsigned int count = 0;
    Window found = 0;

    if (! XQueryTree (display, parent, &root, &ignored, &children, &count))
        return 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        XTextProperty windowName;
        XWindowAttributes attributes;

        /* Only a window on screen: one being replaced may linger unmapped for a moment.
           Names are compared as bytes: JUCE names its windows in UTF8_STRING, which
           XFetchName skips. */
        if (XGetWindowAttributes (display, children[i], &attributes) && attributes.map_state == IsViewable
            && XGetWMName (display, children[i], &windowName) && windowName.value != NULL)
        {
            if (windowName.nitems == strlen (name) && memcmp (windowName.value, name, windowName.nitems) == 0)
                found = children[i];

            XFree (windowName.value);
        }

        if (found == 0)
            found = findNamed (display, children[i], name);
    }

    if (children != NULL)
        XFree (children);

    return found;
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf (stderr, "usage: %s <window name> | --intern-atoms\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);

    if (display == NULL)
    {
        fprintf (stderr, "no display\n");
        return 2;
    }

    const Atom protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);

    if (strcmp (argv[1], "--intern-atoms") == 0)
    {
        XSync (display, False);
        XCloseDisplay (display);
        return 0;
    }

    const Window window = findNamed (display, DefaultRootWindow (display), argv[1]);

    if (window == 0)
    {
        XCloseDisplay (display);
        return 1;
    }

    XEvent event;
    memset (&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) deleteWindow;
    event.xclient.data.l[1] = CurrentTime;

    XSendEvent (display, window, False, NoEventMask, &event);
    XSync (display, False);
    XCloseDisplay (display);
    return 0;
}
