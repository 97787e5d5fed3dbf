// Drives the generated mail dialog under an X server and checks it against its dictionary.
//
// java DialogDriver DICTIONARY_FILE
// Builds the expectations from the same dictionary the project was generated from, checks the
// rows, initial texts, focus list, keys, placement, DoAction and the test frame, prints every
// failure and exits 1 when there was one. Compile it with drivers/fake/SmtpMail.java.
import java.awt.*;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public class DialogDriver {
    static final List<String> failures = new ArrayList<>();
    static Map<String, String> dict;
    // How long to wait for what the X server or the event thread does a little later; a busy
    // machine may take seconds, and a pass never waits this long.
    static final long DEADLINE_MS = 60000;
    // How long a show may take to report its place before it is repeated as stale.
    static final long SETTLE_MS = 5000;

    // The owner frame: records the events the dialog posts to it.
    static class RecordingFrame extends Frame {
        final List<Event> posted = java.util.Collections.synchronizedList(new ArrayList<>());

        public boolean postEvent(Event evt) {
            posted.add(evt);
            return true;
        }
    }

    // One expected row or hidden field: member name, row label (null when hidden), text, editable.
    record Expected(String member, String label, String text, boolean editable) {}

    public static void main(String[] args) throws Exception {
        dict = ReadDictionary(args[0]);
        RecordingFrame frame = new RecordingFrame();
        String dialogClass = dict.get("ClassName") + (Has("Applet") ? dict.get("_Dialog") : "");
        Dialog dialog = (Dialog) Class.forName(dialogClass).getDeclaredConstructor(Frame.class)
            .newInstance(frame);
        List<Expected> fields = ExpectedFields();
        CheckFields(dialog, fields);
        CheckRows(dialog, fields);
        CheckFocusList(dialog, fields);
        CheckTabs(dialog);
        CheckShowAndKeys(dialog);
        CheckDoAction(dialog, frame, fields);
        CheckTestFrame();
        for (String failure : failures) {
            System.out.println("FAIL " + failure);
        }
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static List<Expected> ExpectedFields() {
        List<Expected> fields = new ArrayList<>();
        int cGroups = Has("nField") ? Integer.parseInt(dict.get("nField")) : 0;
        for (int i = 0; i < cGroups; i++) {
            fields.add(new Expected("Field_" + i, Has("FieldVisible_" + i) ? dict.get("FieldLabel_" + i) : null,
                Value("FieldInitialValue_" + i, ""), !Has("FieldReadOnly_" + i)));
        }
        String os = System.getProperty("os.name") + " " + System.getProperty("os.version") + " "
            + System.getProperty("os.arch");
        String java = "Java " + System.getProperty("java.version") + " "
            + System.getProperty("java.class.version");
        String user = System.getProperty("user.name");
        AddStandard(fields, "Os", "tfOs", "OppSys", os, false);
        AddStandard(fields, "Version", "tfVersion", "Version",
            Has("FieldVersionValue") ? dict.get("FieldVersionValue") + " " + java : java, false);
        AddStandard(fields, "Host", "tfHost", "SMTPHOST", Value("FieldHostValue", "localhost"), true);
        AddStandard(fields, "MailFrom", "tfMailFrom", "SEA", Value("FieldMailFromValue", user), true);
        AddStandard(fields, "UserName", "tfUserName", "SenderName", Value("FieldUserNameValue", user), true);
        AddStandard(fields, "MailTo", "tfMailTo", "MailTo", Value("FieldMailToValue", ""), true);
        AddStandard(fields, "Subject", "tfSubject", "Subject", Value("FieldSubjectValue", ""), true);
        return fields;
    }

    static void AddStandard(List<Expected> fields, String family, String member, String labelKey,
                            String text, boolean mayEdit) {
        if (!Has("Field" + family)) {
            return;
        }
        String label = Has("Field" + family + "Visible") ? dict.get(labelKey) : null;
        fields.add(new Expected(member, label, text, mayEdit && !Has("Field" + family + "ReadOnly")));
    }

    // Every field that should exist does, with its text and editability; the others do not.
    static void CheckFields(Dialog dialog, List<Expected> fields) throws Exception {
        List<String> members = new ArrayList<>();
        for (Expected field : fields) {
            members.add(field.member());
            TextField tf = (TextField) Get(dialog, field.member());
            Expect(field.member() + " text", field.text(), tf.getText());
            Expect(field.member() + " editable", field.editable(), tf.isEditable());
            Expect(field.member() + " is a component", field.label() != null, tf.getParent() == dialog);
        }
        for (String member : new String[] {"tfOs", "tfVersion", "tfHost", "tfMailFrom", "tfUserName",
                                           "tfMailTo", "tfSubject", "Field_0", "Field_8"}) {
            if (!members.contains(member) && HasMember(dialog, member)) {
                failures.add(member + " exists without its key");
            }
        }
    }

    // Label and field pairs in order, then the message label, the area and the button panel.
    static void CheckRows(Dialog dialog, List<Expected> fields) throws Exception {
        List<String> want = new ArrayList<>();
        for (Expected field : fields) {
            if (field.label() != null) {
                want.add("Label(" + field.label() + ",RIGHT)");
                want.add(field.member());
            }
        }
        want.add("Label(" + dict.get("Message") + ",CENTER)");
        want.add("t");
        want.add("Panel[Button(" + dict.get("Send") + "), Button(" + dict.get("Cancel") + ")]");
        List<String> got = new ArrayList<>();
        for (Component com : dialog.getComponents()) {
            got.add(Describe(dialog, com));
        }
        Expect("rows", want, got);
        Expect("title", dict.get("Title"), dialog.getTitle());
        Expect("modal", true, dialog.isModal());
        Expect("font", new Font(dict.get("Helvetica"), Font.BOLD, 14), dialog.getFont());
    }

    static void CheckFocusList(Dialog dialog, List<Expected> fields) throws Exception {
        List<Object> want = new ArrayList<>();
        for (Expected field : fields) {
            if (field.label() != null) {
                want.add(Get(dialog, field.member()));
            }
        }
        want.add(Get(dialog, "t"));
        want.add(Get(dialog, "comAction"));
        want.add(Get(dialog, "btCancel"));
        Component[] focus = (Component[]) Get(dialog, "aComFocus");
        Expect("focus list", want, List.of(focus));
        Expect("first focus", focus[0], Get(dialog, "comFocus"));
        Expect("action key", 0, Get(dialog, "keyAction"));
    }

    // Tab walks forward and wraps at the end; Shift+Tab walks back and wraps at the start.
    static void CheckTabs(Dialog dialog) throws Exception {
        int cFocus = ((Component[]) Get(dialog, "aComFocus")).length;
        Set(dialog, "iFocus", 0);
        Expect("Shift+Tab handled", true, dialog.keyDown(Key(dialog, 9, Event.SHIFT_MASK), 9));
        Expect("Shift+Tab from the first", cFocus - 1, Get(dialog, "iFocus"));
        dialog.keyDown(Key(dialog, 9, 0), 9);
        Expect("Tab from the last", 0, Get(dialog, "iFocus"));
        for (int i = 1; i < cFocus; i++) {
            dialog.keyDown(Key(dialog, 9, 0), 9);
            Expect("Tab " + i, i, Get(dialog, "iFocus"));
        }
        Expect("other key not handled", false, dialog.keyDown(Key(dialog, 'a', 0), 'a'));
    }

    // Placement while shown, the enlargement once show returns, Escape and the action key on Cancel.
    static void CheckShowAndKeys(Dialog dialog) throws Exception {
        Dimension packed = ShowAndClose(dialog, () -> dialog.keyDown(Key(dialog, 27, 0), 27), "Escape");
        Dimension screen = Toolkit.getDefaultToolkit().getScreenSize();
        ExpectSoon("30 pixels higher, width kept", new Dimension(packed.width, packed.height + 30),
            dialog::getSize);
        Component[] focus = (Component[]) Get(dialog, "aComFocus");
        ShowAndClose(dialog, () -> {
            Set(dialog, "iFocus", focus.length - 1);
            dialog.keyDown(Key(dialog, 0, 0), 0);
        }, "action key on Cancel");
        System.out.println("screen " + screen.width + "x" + screen.height + ", dialog "
            + packed.width + "x" + packed.height);
    }

    interface Step {
        void Run() throws Exception;
    }

    // Without a window manager the X server now and then reports a stale place or size for a
    // newly shown window (at (0, 0), or centred for the size of an earlier show), so a show that
    // lands elsewhere is repeated; a real placement fault lands wrong every time.
    static Dimension ShowAndClose(Dialog dialog, Step close, String how) throws Exception {
        Dimension screen = Toolkit.getDefaultToolkit().getScreenSize();
        for (int attempt = 1; ; attempt++) {
            Thread shower = new Thread(dialog::show, "shower");
            shower.start();
            Expect("shown before " + how, true, Await(dialog::isShowing, DEADLINE_MS));
            Dimension packed = dialog.getPreferredSize();
            boolean fits = packed.width < screen.width && packed.height < screen.height;
            Point want = fits ? new Point((screen.width - packed.width) / 2, (screen.height - packed.height) / 2)
                              : new Point(0, 0);
            if (!Await(() -> want.equals(dialog.getLocation()), SETTLE_MS) && attempt < 10) {
                EventQueue.invokeAndWait(dialog::hide);
                AwaitShowReturned(dialog, shower);
                continue;
            }
            Expect("placement before " + how, want, dialog.getLocation());
            // The X server echoes the shown size back; one that came after the enlargement on
            // closing would undo it, so the echo is awaited first.
            Toolkit.getDefaultToolkit().sync();
            Expect("shown at its packed size before " + how, true,
                Await(() -> packed.equals(dialog.getSize()), DEADLINE_MS));
            EventQueue.invokeAndWait(() -> {
                try {
                    close.Run();
                } catch (Exception e) {
                    failures.add(how + ": " + e);
                }
            });
            AwaitShowReturned(dialog, shower);
            Expect(how + " closes", false, dialog.isShowing() || shower.isAlive());
            return packed;
        }
    }

    // Dialog.hide ends the modal loop of show only once show has begun it: a hide that comes
    // between the dialog appearing and the loop leaves the dialog hidden and show waiting. While
    // the dialog stays hidden (the close did its part), it is hidden again until show returns.
    static void AwaitShowReturned(Dialog dialog, Thread shower) throws Exception {
        long end = System.currentTimeMillis() + DEADLINE_MS;
        shower.join(SETTLE_MS);
        while (shower.isAlive() && !dialog.isVisible() && System.currentTimeMillis() < end) {
            EventQueue.invokeAndWait(dialog::hide);
            shower.join(SETTLE_MS);
        }
    }

    // The sender's arguments, the body, the result text, the message area, the dialog shown again
    // after a failure and the posted events.
    static void CheckDoAction(Dialog dialog, RecordingFrame frame, List<Expected> fields) throws Exception {
        TextArea t = (TextArea) Get(dialog, "t");
        t.setText("Hello\nWorld");
        SmtpMail.fResult = false;
        Expect("Send handled", true, dialog.action(new Event(Get(dialog, "comAction"), Event.ACTION_EVENT, "x"), "x"));
        Thread sender = AwaitSendResult(dialog);
        SmtpMail mail = SmtpMail.last;
        String user = System.getProperty("user.name");
        String from = "<" + (Has("FieldMailFrom") ? Text(dialog, "tfMailFrom") : user) + ">";
        if (Has("FieldUserName")) {
            from += " (" + Text(dialog, "tfUserName") + ")";
        }
        StringBuilder body = new StringBuilder();
        for (Expected field : fields) {
            if (field.member().startsWith("Field_") || field.member().equals("tfOs")
                || field.member().equals("tfVersion")) {
                body.append(field.text()).append("\r\n");
            }
        }
        body.append("Hello\nWorld");
        Expect("sender", from, mail.stMailFrom);
        Expect("recipient", Text(dialog, "tfMailTo"), mail.stMailTo);
        Expect("host", Text(dialog, "tfHost"), mail.stHost);
        Expect("disk flag", !(Has("Applet") || Has("AppletBased")), mail.fDisk);
        Expect("retry", Has("Retry") ? Integer.parseInt(dict.get("Retry")) : 0, mail.cMinRetry);
        Expect("subject", Has("FieldSubject") ? Text(dialog, "tfSubject") : "", mail.stSubject);
        Expect("body", body.toString(), mail.stText);
        Expect("failure text", dict.get("TransmitFailMsg") + " " + SmtpMail.FAILURE, Get(dialog, "stResult"));
        Expect("message kept on failure", "Hello\nWorld", t.getText());
        Expect("shown again after a failure", true, sender != null && Await(dialog::isShowing, DEADLINE_MS));
        if (sender != null) {
            EventQueue.invokeAndWait(() -> dialog.keyDown(Key(dialog, 27, 0), 27));
            AwaitShowReturned(dialog, sender);
        }

        SmtpMail.fResult = true;
        Set(dialog, "iFocus", ((Component[]) Get(dialog, "aComFocus")).length - 2);
        dialog.keyDown(Key(dialog, 0, 0), 0);  // the action key with Send current
        sender = AwaitSendResult(dialog);
        if (sender != null) {
            sender.join(DEADLINE_MS);
        }
        Expect("success text", dict.get("MessageSent"), Get(dialog, "stResult"));
        Expect("message emptied on success", "", t.getText());
        Expect("shown again after a success", false, dialog.isShowing());

        boolean reports = Has("Main") || Has("Applet");
        Expect("events posted", reports ? 2 : 0, frame.posted.size());
        if (reports && frame.posted.size() == 2) {
            Event evt = frame.posted.get(1);
            Expect("event target", frame, evt.target);
            Expect("event id", Event.ACTION_EVENT, evt.id);
            Expect("event argument", dict.get("MessageSent"), evt.arg);
        }
    }

    // The test frame's layout, its status line and, for applets, the frame that init opens.
    static void CheckTestFrame() throws Exception {
        if (!Has("Main") && !Has("Applet")) {
            Expect("no test frame", false, ClassExists(dict.get("FrameTest")));
            Expect("no main", false, HasMain(dict.get("ClassName")));
            return;
        }
        Class<?> frameClass = Class.forName(dict.get("FrameTest"));
        Frame frame = (Frame) frameClass.getDeclaredConstructor(String.class).newInstance("T");
        TextField tf = (TextField) Get(frame, "tf");
        BorderLayout layout = (BorderLayout) frame.getLayout();
        Expect("status columns", 35, tf.getColumns());
        Expect("South", tf, layout.getLayoutComponent(BorderLayout.SOUTH));
        Expect("West", dict.get("SendMail"), ((Button) layout.getLayoutComponent(BorderLayout.WEST)).getLabel());
        Expect("East", dict.get("Exit"), ((Button) layout.getLayoutComponent(BorderLayout.EAST)).getLabel());
        ExpectSoon("frame 30 pixels higher", frame.getPreferredSize().height + 30, () -> frame.getSize().height);
        frame.action(new Event(frame, Event.ACTION_EVENT, "result"), "result");
        Expect("result shown", "result", tf.getText());
        Expect("main only for an application", Has("Main"), HasMain(dict.get("ClassName")));
        if (Has("Applet")) {
            Object applet = Class.forName(dict.get("ClassName")).getDeclaredConstructor().newInstance();
            applet.getClass().getMethod("init").invoke(applet);
            Expect("applet opens the test frame", true, Await(() -> {
                for (Frame open : Frame.getFrames()) {
                    if (open.getClass() == frameClass && open.isShowing()
                        && open.getTitle().equals(dict.get("TestSMTP"))) {
                        return true;
                    }
                }
                return false;
            }, DEADLINE_MS));
        }
    }

    // The send runs in a thread of its own and leaves its result in stResult: waits for the
    // result and gives the thread while it lives (after a failure it shows the dialog again), or
    // null.
    static Thread AwaitSendResult(Dialog dialog) throws Exception {
        Field result = Find(dialog, "stResult");
        Await(() -> {
            try {
                return !"".equals(result.get(dialog));
            } catch (IllegalAccessException e) {
                throw new IllegalStateException(e);
            }
        }, DEADLINE_MS);
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals("Send")) {
                return thread;
            }
        }
        return null;
    }

    static String Describe(Dialog dialog, Component com) throws Exception {
        if (com instanceof Label label) {
            String align = label.getAlignment() == Label.RIGHT ? "RIGHT"
                : label.getAlignment() == Label.CENTER ? "CENTER" : "LEFT";
            return "Label(" + label.getText() + "," + align + ")";
        }
        if (com instanceof Panel panel) {
            List<String> parts = new ArrayList<>();
            for (Component inner : panel.getComponents()) {
                parts.add(inner instanceof Button button ? "Button(" + button.getLabel() + ")" : inner.toString());
            }
            return "Panel" + parts;
        }
        for (Class<?> c = dialog.getClass(); c != Object.class; c = c.getSuperclass()) {
            for (Field field : c.getDeclaredFields()) {
                field.setAccessible(true);
                if (field.get(dialog) == com) {
                    return field.getName();
                }
            }
        }
        return com.toString();
    }

    static Event Key(Component target, int key, int modifiers) {
        return new Event(target, 0, Event.KEY_PRESS, 0, 0, key, modifiers);
    }

    static Map<String, String> ReadDictionary(String path) throws Exception {
        Map<String, String> entries = new HashMap<>();
        for (String line : new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8).split("\n")) {
            int equals = line.indexOf('=');
            if (equals <= 0) {
                continue;
            }
            StringBuilder value = new StringBuilder();
            for (int i = equals + 1; i < line.length(); i++) {
                char ch = line.charAt(i);
                if (ch == '\\') {
                    ch = line.charAt(++i);
                    ch = ch == 'n' ? '\n' : ch == 'r' ? '\r' : ch == 't' ? '\t' : ch;
                }
                value.append(ch);
            }
            entries.put(line.substring(0, equals), value.toString());
        }
        return entries;
    }

    static boolean Has(String key) {
        return dict.containsKey(key);
    }

    static String Value(String key, String otherwise) {
        return Has(key) ? dict.get(key) : otherwise;
    }

    static Field Find(Object object, String name) throws NoSuchFieldException {
        for (Class<?> c = object.getClass(); c != Object.class; c = c.getSuperclass()) {
            try {
                Field field = c.getDeclaredField(name);
                field.setAccessible(true);
                return field;
            } catch (NoSuchFieldException e) {
                // look in the superclass
            }
        }
        throw new NoSuchFieldException(name);
    }

    static Object Get(Object object, String name) throws Exception {
        return Find(object, name).get(object);
    }

    static void Set(Object object, String name, Object value) throws Exception {
        Find(object, name).set(object, value);
    }

    static String Text(Object object, String name) throws Exception {
        return ((TextField) Get(object, name)).getText();
    }

    static boolean HasMember(Object object, String name) {
        try {
            Find(object, name);
            return true;
        } catch (NoSuchFieldException e) {
            return false;
        }
    }

    static boolean ClassExists(String name) {
        try {
            Class.forName(name);
            return true;
        } catch (ClassNotFoundException e) {
            return false;
        }
    }

    static boolean HasMain(String className) throws Exception {
        for (Method method : Class.forName(className).getDeclaredMethods()) {
            if (method.getName().equals("main")) {
                return true;
            }
        }
        return false;
    }

    // Waits until the condition holds or msDeadline has passed; gives whether it holds.
    static boolean Await(java.util.function.BooleanSupplier condition, long msDeadline) throws InterruptedException {
        long end = System.currentTimeMillis() + msDeadline;
        while (!condition.getAsBoolean()) {
            if (System.currentTimeMillis() > end) {
                return false;
            }
            Thread.sleep(20);
        }
        return true;
    }

    // For what the X server echoes back a little later.
    static void ExpectSoon(String what, Object want, java.util.function.Supplier<Object> got)
            throws InterruptedException {
        Await(() -> want.equals(got.get()), DEADLINE_MS);
        Expect(what, want, got.get());
    }

    static void Expect(String what, Object want, Object got) {
        if (!want.equals(got)) {
            failures.add(what + ": want " + Show(want) + ", got " + Show(got));
        }
    }

    static String Show(Object value) {
        return value instanceof String ? "\"" + ((String) value).replace("\r", "\\r").replace("\n", "\\n")
            .replace("\t", "\\t") + "\"" : String.valueOf(value);
    }
}
