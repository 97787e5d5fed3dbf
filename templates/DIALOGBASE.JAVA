// Modal dialog base: font and colour, grid-bag layout, centring, and keyboard handling.
import java.awt.*;

abstract class $$DialogBase$$ extends Dialog {
    GridBagLayout gb;
    GridBagConstraints gbc;
    Button btCancel = new Button("$$Cancel$$");
    Button btAccept = new Button("$$Accept$$");
    Component comAction = btAccept;
    Component comFocus = btAccept;
    int keyAction = 10;     // line feed
    Component aComFocus[];
    int iFocus;

    DialogBase(Frame f, String stTitle) {
        super(f, stTitle, true);
        setFont(new Font("$$Helvetica$$", Font.BOLD, 14));
        setBackground(Color.lightGray);
        gb = new GridBagLayout();
        setLayout(gb);
        gbc = new GridBagConstraints();
        gbc.fill = GridBagConstraints.NONE;
        aComFocus = new Component[2];
        aComFocus[0] = comFocus;
        aComFocus[1] = (comAction != comFocus) ? comAction : btCancel;
        iFocus = 0;
    }

    // Adds com with the constraints gbc holds now.
    public Component add(Component com) {
        gb.setConstraints(com, gbc);
        return super.add(com);
    }

    // Packs, centres on the screen (or places at the corner when too big), shows and focuses.
    public void show() {
        TraversalKeysOff();
        pack();
        Dimension dimScreen = Toolkit.getDefaultToolkit().getScreenSize();
        Dimension dimDialog = size();
        if (dimDialog.width < dimScreen.width && dimDialog.height < dimScreen.height) {
            move((dimScreen.width - dimDialog.width) / 2, (dimScreen.height - dimDialog.height) / 2);
        } else {
            move(0, 0);
        }
        super.show();
        if (comFocus != null) {
            comFocus.requestFocus();
        }
    }

    // From Java 1.4 on the toolkit moves the focus on Tab and Shift+Tab itself, before keyDown
    // sees the key, in an order of its own; turned off for each entry of the focus list, the keys
    // reach keyDown. The call goes through reflection, so the class also compiles against class
    // libraries without it (Java 1.1 to 1.3), where it does nothing and Tab reaches keyDown anyway.
    void TraversalKeysOff() {
        for (int i = 0; i < aComFocus.length; i++) {
            try {
                java.lang.reflect.Method method = aComFocus[i].getClass().getMethod(
                    "setFocusTraversalKeysEnabled", new Class[] {Boolean.TYPE});
                method.invoke(aComFocus[i], new Object[] {Boolean.FALSE});
            } catch (Exception e) {
                // A run time without the call.
            }
        }
    }

    public synchronized boolean handleEvent(Event evt) {
        if (evt.id == Event.WINDOW_DESTROY && evt.target == this) {
            DoClose();
            return true;
        }
        return super.handleEvent(evt);
    }

    // Escape closes; the action key activates the current focus entry; Tab and Shift+Tab cycle.
    public boolean keyDown(Event evt, int key) {
        if (key == 27) {
            DoClose();
            return true;
        }
        if (key == keyAction) {
            if (aComFocus[iFocus] == btCancel) {
                DoClose();
            } else {
                DoAction();
            }
            return true;
        }
        if (key == 9) {
            int cStep = ((evt.modifiers & Event.SHIFT_MASK) != 0) ? aComFocus.length - 1 : 1;
            iFocus = (iFocus + cStep) % aComFocus.length;
            Component com = aComFocus[iFocus];
            com.requestFocus();
            if (com instanceof TextField) {
                ((TextField) com).selectAll();
            }
            return true;
        }
        return false;
    }

    public boolean action(Event evt, Object arg) {
        if (evt.target == comAction) {
            DoAction();
            return true;
        }
        if (evt.target == btCancel) {
            DoClose();
            return true;
        }
        return false;
    }

    abstract void DoAction();

    void DoClose() {
        hide();
    }

    // Focuses com and, when it is in the focus list, makes it the current entry.
    void SetFocus(Component com) {
        com.requestFocus();
        for (int i = 0; i < aComFocus.length; i++) {
            if (aComFocus[i] == com) {
                iFocus = i;
                return;
            }
        }
    }
}
