// Uses the generated application as a person would, under an X server: opens the mail dialog from
// the test frame, types into it and presses its keys and buttons through java.awt.Robot (real X
// input), and checks what the person sees. Compile it with an application project named Mailer
// from base.dict; the real sender sends, to the server that the proxy properties name.
//
// java PersonDriver tab
//     Tab and Shift+Tab walk the focus list once round each way, selecting a text field's text.
// java PersonDriver send OUTCOME REASON [TO]
//     Types a sender, a name and a message (and the recipient TO, when given), presses Send and
//     checks the status line. OUTCOME sent: "Message sent." and an empty message area; failed:
//     the failure with REASON, and the same dialog shown again as it was left; retry: the failure
//     with REASON and when the retry comes, the dialog stays hidden, and Exit asks first.
// java PersonDriver busy
//     Presses Send while the server does not answer: the frame still opens a dialog meanwhile.
//     Prints WAITING; once the server is gone, the failure comes and the dialog is shown again.
// Prints a FAIL line for each failure and exits 1 when there was one; otherwise prints EXITING
// and presses Exit, which ends the program with status 0.
import java.awt.*;
import java.awt.event.ActionEvent;
import java.awt.event.InputEvent;
import java.awt.event.KeyEvent;
import java.awt.event.MouseEvent;
import java.time.LocalDateTime;
import java.time.ZoneId;
import java.time.format.DateTimeFormatter;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.BooleanSupplier;
import java.util.function.Supplier;
import javax.swing.SwingUtilities;

public class PersonDriver {
    // How long to wait for what the program does in answer; a pass never waits this long.
    static final long DEADLINE_MS = 60000;
    // The texts of base.dict.
    static final String SEND_MAIL = "Send Mail";
    static final String EXIT = "Exit";
    static final String PREPARING = "Preparing mail...";
    static final String SENT = "Message sent.";
    static final String FAILED = "Mail failed to transmit, try later.";
    static final int RETRY_MINUTES = 5;
    static final String EXIT_NOTE = "The pending retry will not be made if you exit: press Exit again to exit.";
    // What the person types: the name needs quoting in the From header.
    static final String FROM = "ann@example.com";
    static final String NAME = "Ann :-) Smith";
    static final String MESSAGE = "Hello there,\nthe second line.";

    static final List<String> failures = new ArrayList<>();
    static Robot robot;
    static FrameTest frame;
    // What the components heard of the clicks, as the event thread dispatched it: a button's
    // actions, and the mouse presses of each component. Heard through the toolkit: a listener on
    // a component would switch it to the new event model, and its old-style events, that the
    // generated classes answer to, would no longer reach them.
    static final Map<Component, Integer> actions = new ConcurrentHashMap<>();
    static final Map<Component, Integer> presses = new ConcurrentHashMap<>();
    static volatile Component lastPressed;

    public static void main(String[] args) throws Exception {
        Toolkit.getDefaultToolkit().addAWTEventListener(event -> {
            Component source = (Component) event.getSource();
            if (event.getID() == ActionEvent.ACTION_PERFORMED) {
                actions.merge(source, 1, Integer::sum);
            } else if (event.getID() == MouseEvent.MOUSE_PRESSED) {
                presses.merge(source, 1, Integer::sum);
                lastPressed = source;
            }
        }, AWTEvent.ACTION_EVENT_MASK | AWTEvent.MOUSE_EVENT_MASK);
        robot = new Robot();
        robot.setAutoDelay(10);
        Mailer.main(new String[0]);
        frame = (FrameTest) AwaitFrame();
        boolean fExit = true;
        switch (args[0]) {
            case "tab" -> {
                Tab();
                fExit = false;
            }
            case "send" -> Send(args[1], args[2], args.length > 3 ? args[3] : null);
            case "busy" -> Busy();
            default -> throw new IllegalArgumentException("unknown scenario " + args[0]);
        }
        if (!failures.isEmpty() || !fExit) {
            Finish();
        }
        System.out.println("EXITING");
        System.out.flush();
        Click(Button(frame, EXIT));
        Thread.sleep(DEADLINE_MS);
        Fail("Exit did not end the program");
        Finish();
    }

    // Printed at once, so that a program that ends by itself leaves its failures behind.
    static void Fail(String failure) {
        failures.add(failure);
        System.out.println("FAIL " + failure);
        System.out.flush();
    }

    static void Finish() {
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    // Tab from each entry reaches the next, wrapping at the end; Shift+Tab goes back the same way.
    static void Tab() throws Exception {
        DialogBase dialog = OpenDialog();
        Component[] list = dialog.aComFocus;
        TextArea area = MessageArea(dialog);
        String areaText = area.getText();
        for (int i = 1; i <= list.length; i++) {
            Press(KeyEvent.VK_TAB, false);
            AwaitFocus(list[i % list.length], "Tab " + i);
            AwaitWholeTextSelected(list[i % list.length], "Tab " + i);
        }
        for (int i = list.length - 1; i >= 0; i--) {
            Press(KeyEvent.VK_TAB, true);
            AwaitFocus(list[i], "Shift+Tab to entry " + i);
            AwaitWholeTextSelected(list[i], "Shift+Tab to entry " + i);
        }
        Expect("the message area after the walk", areaText, area.getText());
        Press(KeyEvent.VK_ESCAPE, false);
        Await(() -> !dialog.isShowing(), () -> "Escape closes the dialog");
    }

    static void AwaitWholeTextSelected(Component com, String when) throws Exception {
        if (!(com instanceof TextField field)) {
            return;
        }
        Await(() -> field.getSelectionStart() == 0 && field.getSelectionEnd() == field.getText().length(),
            () -> when + ": the whole text of " + Describe(com) + " selected (" + field.getSelectionStart() + "-"
                + field.getSelectionEnd() + " of " + field.getText().length() + ")");
    }

    static void Send(String outcome, String reason, String to) throws Exception {
        Mailer dialog = (Mailer) OpenDialog();
        Fill(dialog.tfMailFrom, FROM);
        Fill(dialog.tfUserName, NAME);
        if (to != null) {
            Fill(dialog.tfMailTo, to);
        }
        Fill(dialog.t, MESSAGE);
        Map<String, String> typed = Texts(dialog);
        long msBefore = System.currentTimeMillis();
        AtomicInteger hides = CountHides(dialog);
        Click(dialog.comAction);
        String status = AwaitStatus();
        Await(() -> hides.get() >= 1, () -> "Send hides the dialog");
        long msAfter = System.currentTimeMillis();
        switch (outcome) {
            case "sent" -> {
                Expect("status", SENT, status);
                Expect("the message area after a send", "", dialog.t.getText());
                AwaitSendEnded();
                Expect("shown again after a send", false, dialog.isShowing());
            }
            case "failed" -> {
                Expect("status", FAILED + " " + reason, status);
                Await(dialog::isShowing, () -> "the same dialog shown again");
                Expect("the dialog as it was left", typed, Texts(dialog));
                Expect("mail dialogs showing", 1, ShowingDialogs().size());
                AwaitFocus(dialog.aComFocus[0], "the first entry when the dialog is shown again");
                Press(KeyEvent.VK_TAB, false);
                AwaitFocus(dialog.aComFocus[1], "Tab in the dialog shown again");
                Click(dialog.btCancel);
                Await(() -> !dialog.isShowing(), () -> "Cancel closes the dialog shown again");
            }
            case "retry" -> {
                List<String> want = List.of(FAILED + " " + reason + RetryNote(msBefore),
                                            FAILED + " " + reason + RetryNote(msAfter));
                if (!want.contains(status)) {
                    Fail("status: want " + want.get(0) + ", got " + status);
                }
                AwaitSendEnded();
                Expect("shown again with a retry scheduled", false, dialog.isShowing());
                AwaitWholeStatusShown();
                Click(Button(frame, EXIT));
                Await(() -> EXIT_NOTE.equals(frame.tf.getText()),
                    () -> "Exit says the retry will not be made: " + frame.tf.getText());
                Expect("the program still runs after the first Exit", true, frame.isShowing());
            }
            default -> throw new IllegalArgumentException("unknown outcome " + outcome);
        }
        AwaitWholeStatusShown();
    }

    // The frame opens another dialog while a send waits; the failure comes when the send ends.
    static void Busy() throws Exception {
        Mailer first = (Mailer) OpenDialog();
        Fill(first.t, MESSAGE);
        Click(first.comAction);
        Await(() -> !first.isShowing(), () -> "Send hides the dialog");
        Click(Button(frame, SEND_MAIL));
        DialogBase second = AwaitDialog(first);
        if (second == null) {
            Fail("the frame opened no dialog while the send waited");
            return;
        }
        AwaitFocus(second.aComFocus[0], "the second dialog's first entry");
        Press(KeyEvent.VK_ESCAPE, false);
        Await(() -> !second.isShowing(), () -> "Escape closes the second dialog");
        Expect("status while the send waits", PREPARING, frame.tf.getText());
        System.out.println("WAITING");
        System.out.flush();
        Expect("status once the server is gone", FAILED + " The server closed the connection.", AwaitStatus());
        Await(first::isShowing, () -> "the first dialog shown again");
        Expect("its message", MESSAGE, first.t.getText());
        Click(first.btCancel);
        Await(() -> !first.isShowing(), () -> "Cancel closes it");
    }

    static String RetryNote(long msSent) {
        LocalDateTime at = LocalDateTime.ofInstant(java.time.Instant.ofEpochMilli(msSent + RETRY_MINUTES * 60000L),
                                                   ZoneId.systemDefault());
        String clock = at.format(DateTimeFormatter.ofPattern("HH:mm"));
        if (!at.toLocalDate().equals(LocalDateTime.now().toLocalDate())) {
            clock += " on " + at.toLocalDate();
        }
        return " Retrying at " + clock + ", then every " + RETRY_MINUTES + " minutes: do not send it again.";
    }

    // Presses Send Mail and waits for the dialog and the focus on its first entry.
    static DialogBase OpenDialog() throws Exception {
        Click(Button(frame, SEND_MAIL));
        DialogBase dialog = AwaitDialog(null);
        if (dialog == null) {
            Fail("Send Mail opened no dialog");
            Finish();
        }
        Expect("status", PREPARING, frame.tf.getText());
        AwaitFocus(dialog.aComFocus[0], "the first entry when the dialog opens");
        return dialog;
    }

    // Clicks into the field, selects its text from the keyboard and types text over it.
    static void Fill(TextComponent field, String text) throws Exception {
        Click(field);
        AwaitFocus(field, "a click into " + Describe(field));
        Press(KeyEvent.VK_END, false);
        Press(KeyEvent.VK_HOME, true);
        if (text.isEmpty()) {
            Press(KeyEvent.VK_BACK_SPACE, false);
        }
        Type(text);
        Await(() -> field.getText().equals(text), () -> "typed into " + Describe(field) + ": " + field.getText());
    }

    static final String SHIFTED_DIGITS = ")!@#$%^&*(";

    // Types text on a US keyboard: letters, digits, their shifted signs, " .,-:" and line ends.
    static void Type(String text) {
        for (char ch : text.toCharArray()) {
            int iDigit = SHIFTED_DIGITS.indexOf(ch);
            if (ch == '\n') {
                Press(KeyEvent.VK_ENTER, false);
            } else if (iDigit >= 0) {
                Press(KeyEvent.VK_0 + iDigit, true);
            } else if (ch == ':') {
                Press(KeyEvent.VK_SEMICOLON, true);
            } else {
                int code = KeyEvent.getExtendedKeyCodeForChar(Character.toLowerCase(ch));
                if (code == KeyEvent.VK_UNDEFINED) {
                    throw new IllegalArgumentException("cannot type " + ch);
                }
                Press(code, Character.isUpperCase(ch));
            }
        }
    }

    static void Press(int code, boolean shift) {
        if (shift) {
            robot.keyPress(KeyEvent.VK_SHIFT);
        }
        robot.keyPress(code);
        robot.keyRelease(code);
        if (shift) {
            robot.keyRelease(KeyEvent.VK_SHIFT);
        }
    }

    // Clicks the middle of the component. Without a window manager the toolkit goes on handling
    // the X server's notes of a window's earlier sizes after show returns, and lays the window out
    // for each in turn, so that its components stand elsewhere for a while: a click on the frame
    // waits until the toolkit is idle (the toolkit's wait does not end while a modal dialog runs).
    // A click that still lands on another component, which hears the press and, the pointer
    // being grabbed, the release, provably did not reach this one, and it is made again.
    static void Click(Component com) throws InterruptedException {
        Map<Component, Integer> heard = com instanceof Button ? actions : presses;
        int before = heard.getOrDefault(com, 0);
        long end = System.currentTimeMillis() + DEADLINE_MS;
        while (true) {
            if (ShowingDialogs().isEmpty()) {
                WaitForIdle();
            }
            Point at = ScreenPlace(com);
            Dimension size = com.getSize();
            lastPressed = null;
            robot.mouseMove(at.x + size.width / 2, at.y + size.height / 2);
            robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
            robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
            while (heard.getOrDefault(com, 0) == before && (lastPressed == null || lastPressed == com)) {
                if (System.currentTimeMillis() > end) {
                    Fail("the click on " + Describe(com) + " at " + at + " was heard by " + Describe(lastPressed));
                    Finish();
                }
                Thread.sleep(20);
            }
            if (heard.getOrDefault(com, 0) > before) {
                return;
            }
            System.out.println("NOTE the click on " + Describe(com) + " at " + at + " reached " + Describe(lastPressed)
                + "; clicking again");
            System.out.flush();
        }
    }

    // Until the toolkit has handled every event the X server sent so far and the event thread
    // has dispatched what followed. The toolkit gives up on its own after a while, which a loaded
    // machine may need, so the wait is made again until the deadline.
    static void WaitForIdle() {
        long end = System.currentTimeMillis() + DEADLINE_MS;
        while (true) {
            try {
                robot.waitForIdle();
                return;
            } catch (RuntimeException e) {
                // sun.awt.SunToolkit.OperationTimedOut or InfiniteLoop: not idle yet.
                if (!e.getClass().getName().startsWith("sun.awt.SunToolkit$") || System.currentTimeMillis() > end) {
                    throw e;
                }
            }
        }
    }

    // Where the component stands on the screen. Without a window manager the X server now and
    // then reports a stale place for a newly shown window, (0, 0) where show placed it in the
    // middle, and the toolkit keeps it; so a dialog's place is the one show gives it.
    static Point ScreenPlace(Component com) {
        Window window = com instanceof Window w ? w : SwingUtilities.getWindowAncestor(com);
        Point at = com.getLocationOnScreen();
        Point windowAt = window.getLocationOnScreen();
        if (!(window instanceof DialogBase)) {
            return at;
        }
        Dimension screen = Toolkit.getDefaultToolkit().getScreenSize();
        Dimension size = window.getPreferredSize();
        boolean fits = size.width < screen.width && size.height < screen.height;
        Point placed = fits ? new Point((screen.width - size.width) / 2, (screen.height - size.height) / 2)
                            : new Point(0, 0);
        return new Point(placed.x + at.x - windowAt.x, placed.y + at.y - windowAt.y);
    }

    static Frame AwaitFrame() throws Exception {
        Frame[] found = new Frame[1];
        Await(() -> {
            for (Frame f : Frame.getFrames()) {
                if (f instanceof FrameTest && f.isShowing()) {
                    found[0] = f;
                    return true;
                }
            }
            return false;
        }, () -> "the test frame shows");
        return found[0];
    }

    // A showing mail dialog other than `other`; null when none shows within the deadline.
    static DialogBase AwaitDialog(DialogBase other) throws Exception {
        long end = System.currentTimeMillis() + DEADLINE_MS;
        while (System.currentTimeMillis() < end) {
            for (DialogBase dialog : ShowingDialogs()) {
                if (dialog != other) {
                    return dialog;
                }
            }
            Thread.sleep(20);
        }
        return null;
    }

    // How often the dialog is hidden from now on.
    static AtomicInteger CountHides(Dialog dialog) {
        AtomicInteger hides = new AtomicInteger();
        dialog.addComponentListener(new java.awt.event.ComponentAdapter() {
            @Override
            public void componentHidden(java.awt.event.ComponentEvent e) {
                hides.incrementAndGet();
            }
        });
        return hides;
    }

    static List<DialogBase> ShowingDialogs() {
        List<DialogBase> showing = new ArrayList<>();
        for (Window window : Window.getWindows()) {
            if (window instanceof DialogBase dialog && window.isShowing()) {
                showing.add(dialog);
            }
        }
        return showing;
    }

    static Button Button(Container container, String label) {
        for (Component com : container.getComponents()) {
            if (com instanceof Button button && button.getLabel().equals(label)) {
                return button;
            }
        }
        throw new IllegalStateException("no button " + label);
    }

    static TextArea MessageArea(DialogBase dialog) {
        for (Component com : dialog.aComFocus) {
            if (com instanceof TextArea area) {
                return area;
            }
        }
        throw new IllegalStateException("no message area in the focus list");
    }

    // The texts of the dialog's fields and message area, by their place in the focus list.
    static Map<String, String> Texts(DialogBase dialog) {
        Map<String, String> texts = new LinkedHashMap<>();
        for (Component com : dialog.aComFocus) {
            if (com instanceof TextComponent text) {
                texts.put(Describe(com), text.getText());
            }
        }
        return texts;
    }

    static String Describe(Component com) {
        return com == null ? "nothing" : com.getClass().getSimpleName() + " " + com.getName();
    }

    static void AwaitFocus(Component com, String when) throws Exception {
        Await(() -> KeyboardFocusManager.getCurrentKeyboardFocusManager().getFocusOwner() == com,
            () -> when + ": the focus on " + Describe(com) + ", not on "
                + Describe(KeyboardFocusManager.getCurrentKeyboardFocusManager().getFocusOwner()));
    }

    // The status line once it no longer says that the mail is being prepared.
    static String AwaitStatus() throws Exception {
        Await(() -> !PREPARING.equals(frame.tf.getText()), () -> "a result in the status line");
        return frame.tf.getText();
    }

    // The status line is wide enough for its whole text.
    static void AwaitWholeStatusShown() throws Exception {
        TextField tf = frame.tf;
        Await(() -> tf.getSize().width >= tf.getFontMetrics(tf.getFont()).stringWidth(tf.getText()),
            () -> "the whole status shown: " + tf.getSize().width + " pixels for "
                + tf.getFontMetrics(tf.getFont()).stringWidth(tf.getText()));
    }

    static void AwaitSendEnded() throws Exception {
        Await(() -> {
            for (Thread thread : Thread.getAllStackTraces().keySet()) {
                if (thread.getName().equals("Send") && thread.isAlive()) {
                    return false;
                }
            }
            return true;
        }, () -> "the send thread ends");
    }

    // Waits until the condition holds; when it does not in time, what() is the failure, and the
    // run ends, since what follows builds on it.
    static void Await(BooleanSupplier condition, Supplier<String> what) throws InterruptedException {
        long end = System.currentTimeMillis() + DEADLINE_MS;
        while (!condition.getAsBoolean()) {
            if (System.currentTimeMillis() > end) {
                Fail(what.get());
                Finish();
            }
            Thread.sleep(20);
        }
    }

    static void Expect(String what, Object want, Object got) {
        if (!want.equals(got)) {
            Fail(what + ": want " + want + ", got " + got);
        }
    }
}
