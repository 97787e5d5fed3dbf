// Opens the generated mail dialog and saves a picture of it as a PNG.
//
// java ScreenshotDriver DIALOG_CLASS OUTPUT_PNG
import java.awt.*;
import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

public class ScreenshotDriver {
    public static void main(String[] args) throws Exception {
        Dialog dialog = (Dialog) Class.forName(args[0]).getDeclaredConstructor(Frame.class)
            .newInstance(new Frame());
        new Thread(dialog::show, "shower").start();
        Robot robot = new Robot();
        // The picture waits for the dialog to stand where show places it, on a busy machine too.
        long end = System.currentTimeMillis() + 60000;
        while (!Placed(dialog) && System.currentTimeMillis() < end) {
            Thread.sleep(20);
        }
        robot.waitForIdle();
        Rectangle bounds = new Rectangle(dialog.getLocationOnScreen(), dialog.getSize());
        BufferedImage image = robot.createScreenCapture(bounds);
        ImageIO.write(image, "png", new File(args[1]));
        System.exit(0);
    }

    static boolean Placed(Dialog dialog) {
        if (!dialog.isShowing()) {
            return false;
        }
        Dimension screen = Toolkit.getDefaultToolkit().getScreenSize();
        Dimension size = dialog.getPreferredSize();
        Point want = size.width < screen.width && size.height < screen.height
            ? new Point((screen.width - size.width) / 2, (screen.height - size.height) / 2)
            : new Point(0, 0);
        return want.equals(dialog.getLocationOnScreen()) && size.equals(dialog.getSize());
    }
}
