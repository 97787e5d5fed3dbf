// Mail dialog that composes a message from its fields and hands it to the SMTP sender.
import java.awt.Dimension;
import java.awt.Button;
import java.awt.Label;
import java.awt.Frame;
$$IF(Main || Applet)
import java.awt.Event;
import java.awt.BorderLayout;
$$ENDIF
import java.awt.Panel;
import java.awt.TextArea;
import java.awt.TextField;
import java.awt.GridBagLayout;
import java.awt.GridBagConstraints;
import java.awt.Component;

$$IF(Applet)
class $$ClassName$$$$_Dialog$$ extends $$DialogBase$$ implements Runnable {
$$ELSE
class $$ClassName$$ extends $$DialogBase$$ implements Runnable {
$$ENDIF
    final int widthField = 20;
$$IF(nField)
$$BEGINLOOP(nField)
    TextField $$Field$$ = new TextField(widthField);
$$ENDLOOP
$$ENDIF
$$IF(FieldOs)
    TextField tfOs = new TextField(widthField);
$$ENDIF
$$IF(FieldVersion)
    TextField tfVersion = new TextField(widthField);
$$ENDIF
$$IF(FieldHost)
    TextField tfHost = new TextField(widthField);
$$ENDIF
$$IF(FieldMailFrom)
    TextField tfMailFrom = new TextField(widthField);
$$ENDIF
$$IF(FieldMailTo)
    TextField tfMailTo = new TextField(widthField);
$$ENDIF
$$IF(FieldUserName)
    TextField tfUserName = new TextField(widthField);
$$ENDIF
$$IF(FieldSubject)
    TextField tfSubject = new TextField(widthField);
$$ENDIF
    TextArea t = new TextArea(12, 50);
    String stResult = "";

    // The message that the send thread (run) sends.
    SmtpMail smtp;
    String stSubject;
    String stBody;

$$IF(Applet)
    $$ClassName$$$$_Dialog$$(Frame f) {
$$ELSE
    $$ClassName$$(Frame f) {
$$ENDIF
        super(f, "$$Title$$");
$$IF(nField)
$$BEGINLOOP(nField)
$$IF(FieldInitialValue)
        $$Field$$.setText("$$FieldInitialValue$$");
$$ENDIF
$$IF(FieldReadOnly)
        $$Field$$.setEditable(false);
$$ENDIF
$$IF(FieldVisible)
        gbc.gridwidth = 1;
        gbc.fill = GridBagConstraints.BOTH;
        add(new Label("$$FieldLabel$$", Label.RIGHT));
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        gbc.fill = GridBagConstraints.NONE;
        add($$Field$$);
$$ENDIF

$$ENDLOOP
$$ENDIF
$$IF(FieldOs)
        tfOs.setText(System.getProperty("os.name") + " " + System.getProperty("os.version")
            + " " + System.getProperty("os.arch"));
        tfOs.setEditable(false);
$$IF(FieldOsVisible)
        gbc.gridwidth = 1;
        gbc.fill = GridBagConstraints.BOTH;
        add(new Label("$$OppSys$$", Label.RIGHT));
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        gbc.fill = GridBagConstraints.NONE;
        add(tfOs);
$$ENDIF
$$ENDIF
$$IF(FieldVersion)
$$IF(FieldVersionValue)
        tfVersion.setText("$$FieldVersionValue$$ Java " + System.getProperty("java.version")
            + " " + System.getProperty("java.class.version"));
$$ELSE
        tfVersion.setText("Java " + System.getProperty("java.version")
            + " " + System.getProperty("java.class.version"));
$$ENDIF
        tfVersion.setEditable(false);
$$IF(FieldVersionVisible)
        gbc.gridwidth = 1;
        gbc.fill = GridBagConstraints.BOTH;
        add(new Label("$$Version$$", Label.RIGHT));
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        gbc.fill = GridBagConstraints.NONE;
        add(tfVersion);
$$ENDIF
$$ENDIF
$$IF(FieldHost)
        // The SMTP host depends on where the application runs: in-house it is the name of
        // the in-house SMTP server; out on the internet, behind a firewall, it is the proxy
        // SMTP server. So the application must get the server name from the user, a
        // configuration file, a local registry or the environment.
$$IF(FieldHostValue)
        tfHost.setText("$$FieldHostValue$$");
$$ELSE
        // Default SMTP host: change it here.
        tfHost.setText("localhost");
$$ENDIF
$$IF(FieldHostReadOnly)
        tfHost.setEditable(false);
$$ENDIF
$$IF(FieldHostVisible)
        gbc.gridwidth = 1;
        gbc.fill = GridBagConstraints.BOTH;
        add(new Label("$$SMTPHOST$$", Label.RIGHT));
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        gbc.fill = GridBagConstraints.NONE;
        add(tfHost);
$$ENDIF
$$ENDIF
$$IF(FieldMailFrom)
        // The user's mail name must come from the user, a configuration file, a local
        // registry or the environment. An application using this object could have a setup
        // menu that writes the mail name to a file read at each start.
$$IF(FieldMailFromValue)
        tfMailFrom.setText("$$FieldMailFromValue$$");
$$ELSE
        tfMailFrom.setText(System.getProperty("user.name"));
$$ENDIF
$$IF(FieldMailFromReadOnly)
        tfMailFrom.setEditable(false);
$$ENDIF
$$IF(FieldMailFromVisible)
        gbc.gridwidth = 1;
        gbc.fill = GridBagConstraints.BOTH;
        add(new Label("$$SEA$$", Label.RIGHT));
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        gbc.fill = GridBagConstraints.NONE;
        add(tfMailFrom);
$$ENDIF
$$ENDIF
$$IF(FieldUserName)
$$IF(FieldUserNameValue)
        tfUserName.setText("$$FieldUserNameValue$$");
$$ELSE
        tfUserName.setText(System.getProperty("user.name"));
$$ENDIF
$$IF(FieldUserNameReadOnly)
        tfUserName.setEditable(false);
$$ENDIF
$$IF(FieldUserNameVisible)
        gbc.gridwidth = 1;
        gbc.fill = GridBagConstraints.BOTH;
        add(new Label("$$SenderName$$", Label.RIGHT));
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        gbc.fill = GridBagConstraints.NONE;
        add(tfUserName);
$$ENDIF
$$ENDIF
$$IF(FieldMailTo)
$$IF(FieldMailToValue)
        tfMailTo.setText("$$FieldMailToValue$$");
$$ENDIF
$$IF(FieldMailToReadOnly)
        tfMailTo.setEditable(false);
$$ENDIF
$$IF(FieldMailToVisible)
        gbc.gridwidth = 1;
        gbc.fill = GridBagConstraints.BOTH;
        add(new Label("$$MailTo$$", Label.RIGHT));
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        gbc.fill = GridBagConstraints.NONE;
        add(tfMailTo);
$$ENDIF
$$ENDIF
$$IF(FieldSubject)
$$IF(FieldSubjectValue)
        tfSubject.setText("$$FieldSubjectValue$$");
$$ENDIF
$$IF(FieldSubjectReadOnly)
        tfSubject.setEditable(false);
$$ENDIF
$$IF(FieldSubjectVisible)
        gbc.gridwidth = 1;
        gbc.fill = GridBagConstraints.BOTH;
        add(new Label("$$Subject$$", Label.RIGHT));
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        gbc.fill = GridBagConstraints.NONE;
        add(tfSubject);
$$ENDIF
$$ENDIF
        gbc.gridwidth = GridBagConstraints.REMAINDER;
        add(new Label("$$Message$$", Label.CENTER));
        add(t);

        Panel panel = new Panel();
        add(panel);
        comAction = panel.add(new Button("$$Send$$"));
        panel.add(btCancel);

        // Focus list: the enabled text fields among the dialog's components, then the
        // message area, Send and Cancel.
        int cTextField = 0;
        for (int i = 0; i < countComponents(); i++) {
            Component com = getComponent(i);
            if (com instanceof TextField && com.isEnabled()) {
                cTextField++;
            }
        }
        aComFocus = new Component[cTextField + 3];
        int iCom = 0;
        for (int i = 0; i < countComponents(); i++) {
            Component com = getComponent(i);
            if (com instanceof TextField && com.isEnabled()) {
                aComFocus[iCom++] = com;
            }
        }
        aComFocus[iCom++] = t;
        aComFocus[iCom++] = comAction;
        aComFocus[iCom] = btCancel;
        comFocus = aComFocus[0];
        keyAction = 0;
    }

    public void show() {
        super.show();
        // Work around jdk 1.0.2 layout bug
        Dimension dim = size();
        resize(dim.width, dim.height + 30);
    }

    // Hides the dialog, composes the message and sends it in a thread of its own (run), so the
    // window answers while the send waits for the server.
    void DoAction() {
        hide();
$$IF(FieldMailFrom)
        String stMailFrom = "<" + tfMailFrom.getText() + ">";
$$ELSE
        String stMailFrom = "<" + System.getProperty("user.name") + ">";
$$ENDIF
$$IF(FieldUserName)
        stMailFrom = stMailFrom + " (" + tfUserName.getText() + ")";
$$ENDIF
$$IF(Retry)
        int cMinRetry = $$Retry$$;
$$ELSE
        int cMinRetry = 0;
$$ENDIF
$$IF(Applet || AppletBased)
        boolean fDisk = false;
$$ELSE
        boolean fDisk = true;
$$ENDIF
        smtp = new SmtpMail(stMailFrom, tfMailTo.getText(), tfHost.getText(), fDisk, cMinRetry);

        stBody = "";
$$IF(nField)
$$BEGINLOOP(nField)
        stBody = stBody + $$Field$$.getText() + "\r\n";
$$ENDLOOP
$$ENDIF
$$IF(FieldOs)
        stBody = stBody + tfOs.getText() + "\r\n";
$$ENDIF
$$IF(FieldVersion)
        stBody = stBody + tfVersion.getText() + "\r\n";
$$ENDIF
        stBody = stBody + t.getText();

$$IF(FieldSubject)
        stSubject = tfSubject.getText();
$$ELSE
        stSubject = "";
$$ENDIF
        stResult = "";
        new Thread(this, "Send").start();
    }

    // The send: keeps its result, with why it failed, and reports it when the send ends. A
    // message that was not sent, and that no retry will send, is shown again as the person left
    // it; the toolkit puts the focus on its first entry, as when it first opened.
    public void run() {
        boolean fSent = smtp.Send(stSubject, stBody);
        if (fSent) {
            stResult = "$$MessageSent$$";
            t.setText("");
        } else {
            stResult = "$$TransmitFailMsg$$ " + smtp.FailureText();
        }
$$IF(Main || Applet)
        getParent().postEvent(new Event(getParent(), Event.ACTION_EVENT, stResult));
$$ENDIF
        if (!fSent && !smtp.RetryScheduled()) {
            iFocus = 0;
            show();
        }
    }
$$IF(Main)

    public static void main(String aSt[]) {
        $$FrameTest$$ frame = new $$FrameTest$$("$$TestSMTP$$");
        frame.show();
    }
$$ENDIF
}
$$IF(Applet)

public class $$ClassName$$ extends java.applet.Applet {
    public void init() {
        $$FrameTest$$ frame = new $$FrameTest$$("$$TestSMTP$$");
        frame.show();
    }
}
$$ENDIF
$$IF(Main || Applet)

class $$FrameTest$$ extends Frame {
    TextField tf;
    boolean fExitAsked;  // Exit was pressed once while a retry was pending

    $$FrameTest$$(String stTitle) {
        super(stTitle);
        setLayout(new BorderLayout());
        tf = new TextField(35);
        add("South", tf);
        add("West", new Button("$$SendMail$$"));
        add("East", new Button("$$Exit$$"));
        pack();
        // Work around jdk 1.0.2 layout bug
        Dimension dim = size();
        resize(dim.width, dim.height + 30);
    }

    // Exit ends the program; while a retry is pending, it first says that the retry will not be
    // made, and ends on the next press.
    public boolean action(Event evt, Object arg) {
        if (evt.target instanceof Button) {
            if ("$$Exit$$".equals(arg)) {
                if (!fExitAsked && SmtpMail.RetryPending()) {
                    fExitAsked = true;
                    ShowStatus("The pending retry will not be made if you exit: press $$Exit$$"
                        + " again to exit.");
                    return true;
                }
                System.exit(0);
            }
            fExitAsked = false;
            ShowStatus("$$PrepMail$$");
$$IF(Applet)
            $$ClassName$$_Dialog dialog = new $$ClassName$$_Dialog(this);
$$ELSE
            $$ClassName$$ dialog = new $$ClassName$$(this);
$$ENDIF
            dialog.show();
        }
        if (evt.target == this) {
            ShowStatus(String.valueOf(arg));
        }
        return super.action(evt, arg);
    }

    // Shows st in the status line, and widens the frame to show it whole, as far as the screen
    // allows.
    void ShowStatus(String st) {
        tf.setText(st);
        java.awt.FontMetrics fm = tf.getFontMetrics(tf.getFont());
        int cxMissing = fm.stringWidth(st) + fm.stringWidth("mm") - tf.size().width;
        if (cxMissing <= 0) {
            return;
        }
        Dimension dimScreen = java.awt.Toolkit.getDefaultToolkit().getScreenSize();
        Dimension dim = size();
        int cx = Math.min(dim.width + cxMissing, dimScreen.width);
        int x = Math.max(0, Math.min(location().x, dimScreen.width - cx));
        reshape(x, location().y, cx, dim.height);
        validate();
    }
}
$$ENDIF
